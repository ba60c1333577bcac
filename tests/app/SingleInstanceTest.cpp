/*
 * Checks that a message's path is what stands before its first zero byte, and that a message
 * without one is refused.
 */
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

TEST(SingleInstance, AHandOverPathMustEndWithinTheMessage)
{
    // With its zero this path fills the limit exactly and passes; one more character is refused.
    const std::string longPath(kMaxHandOverMessage - 1, 'p');
    const struct {
        QByteArray message;
        std::optional<std::string> path;
    } cases[] = {
        {QByteArray("/home/u/plan.mk1", 17), std::string("/home/u/plan.mk1")},
        {QByteArray("/a\0trailing bytes", 17), std::string("/a")},
        {QByteArray("\0", 1), std::string()},
        {QByteArray("/no/terminator"), std::nullopt},
        {QByteArray(), std::nullopt},
        {QByteArray::fromStdString(longPath) + '\0', longPath},
        {QByteArray::fromStdString(longPath + "x") + '\0', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandOverPathFromMessage(c.message), c.path) << c.message.left(40).toStdString();
}

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    // The programs run with the user's locale for everything but numbers.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

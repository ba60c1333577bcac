#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

// Switches LC_NUMERIC to a locale whose decimal separator is a comma for the
// scope's lifetime. active() is false when no such locale is installed.
class CommaLocale
{
public:
    CommaLocale()
    {
        m_old = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name)) {
                m_active = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

// Skips the test where no comma locale exists, but fails under CI, whose
// setup installs one.
#define REQUIRE_COMMA_LOCALE(scope)                                                                          \
    do {                                                                                                     \
        if (!(scope).active()) {                                                                             \
            if (std::getenv("CI"))                                                                           \
                FAIL() << "no comma-decimal locale installed";                                               \
            GTEST_SKIP() << "no comma-decimal locale installed";                                             \
        }                                                                                                    \
    } while (0)

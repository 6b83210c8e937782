#pragma once

#include <clocale>
#include <string>

namespace examview::testing {

// The C locale of the users, ru_RU.UTF-8 (a decimal comma, Russian messages), set for the
// process as Qt and Python set it from the environment, and the earlier one restored at the end.
// scripts/install-deps makes the locale; active() tells whether it could be set.
class RussianLocale {
  public:
    RussianLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        m_active = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    }
    RussianLocale(const RussianLocale&) = delete;
    RussianLocale& operator=(const RussianLocale&) = delete;
    ~RussianLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

    bool active() const { return m_active; }

  private:
    std::string m_previous;
    bool m_active = false;
};

inline const char* const kNoRussianLocale =
    "ru_RU.UTF-8 is not installed: scripts/install-deps makes it";

}  // namespace examview::testing

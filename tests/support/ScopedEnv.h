// Setting an environment variable for one test, on every host.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace parvox::testing {

// Sets (or, for nullptr, unsets) an environment variable and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(name, value);
    }
    ~ScopedEnv() { Set(name_, old_ ? old_->c_str() : nullptr); }

private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        // An empty value removes the variable.
        ::_putenv_s(name, value ? value : "");
#else
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
#endif
    }

    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace parvox::testing

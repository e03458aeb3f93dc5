// Environment variables set for a scope: each gets its earlier value (or its absence) back when the
// scope ends, so that the run's own settings (the headless drivers) reach the tests after it.
// SDL reads a copy of the environment taken at its first look (any hint read or set), which a later
// setenv does not reach: each change is made in that copy too.
#pragma once
#include <SDL3/SDL_stdinc.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane_test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
                SDL_SetEnvironmentVariable(SDL_GetEnvironment(), it->first.c_str(), it->second->c_str(), true);
            } else {
                ::unsetenv(it->first.c_str());
                SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), it->first.c_str());
            }
        }
    }
    void Set(const char* name, const std::string& value) {
        const char* before = std::getenv(name);
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value.c_str(), true);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace morvane_test

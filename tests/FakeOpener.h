#pragma once
// Stand-ins for the desktop's opener (xdg-open) while an object lives: a fake one first in PATH
// that appends each target to a log and ends with the given status (GIO's own handlers are hidden,
// so every opening goes through it), or none at all.
#include "TestHarness.h"

#include <wx/utils.h>

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

namespace testutil {

// Sets environment variables and puts the old values back at its end.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv()
    {
        for (const auto& [name, value] : saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const std::string& name, const wxString& value)
    {
        if (!saved.count(name)) {
            const char* old = getenv(name.c_str());
            saved[name] = {old != nullptr, old ? std::string(old) : std::string()};
        }
        setenv(name.c_str(), value.utf8_str(), 1);
    }
    static wxString Get(const char* name)
    {
        const char* value = getenv(name);
        return value ? wxString::FromUTF8(value) : wxString();
    }

private:
    std::map<std::string, std::pair<bool, std::string>> saved;
};

class FakeOpener {
public:
    explicit FakeOpener(int exitStatus = 0)
    {
        wxMkdir(dir.File("bin"));
        for (const char* sub : {"data", "home", "config"})
            wxMkdir(dir.File(sub));
        const wxString script = dir.File("bin/xdg-open");
        WriteBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                               std::string(dir.File("log").utf8_str()) + "'; done\nexit " +
                               std::to_string(exitStatus) + "\n");
        chmod(script.fn_str(), 0755);
        env.Set("PATH", dir.File("bin") + ":" + ScopedEnv::Get("PATH"));
        env.Set("XDG_DATA_DIRS", dir.File("data"));
        env.Set("XDG_DATA_HOME", dir.File("home"));
        env.Set("XDG_CONFIG_HOME", dir.File("config"));
    }
    // The targets opened so far, one a line.
    wxString Log() const { return wxString::FromUTF8(ReadBytes(dir.File("log"))); }

private:
    TempDir dir;
    ScopedEnv env;
};

// No xdg-open anywhere in PATH.
class NoOpener {
public:
    NoOpener()
    {
        wxString kept;
        for (const wxString& folder : wxSplit(ScopedEnv::Get("PATH"), ':', '\0'))
            if (!wxFileExists(folder + "/xdg-open"))
                kept += (kept.empty() ? "" : ":") + folder;
        env.Set("PATH", kept);
    }

private:
    ScopedEnv env;
};

}  // namespace testutil

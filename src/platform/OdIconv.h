#pragma once
#include <cstddef>

// A character-set converter (glibc iconv) for one direction, e.g. OdIconv("WCHAR_T", "CP932").
// Not for concurrent use from several threads.
class OdIconv {
public:
    enum class Status {
        Done,        // all input converted
        OutputFull,  // the output space ran out; call again with more
        Invalid,     // the input at `in` cannot be converted
        Incomplete,  // the input ends inside a multibyte sequence
    };

    OdIconv(const char* toCode, const char* fromCode);
    ~OdIconv();
    OdIconv(const OdIconv&) = delete;
    OdIconv& operator=(const OdIconv&) = delete;

    bool IsOk() const { return handle != nullptr; }
    // Back to the initial shift state, before a new input.
    void Reset();
    // Converts as much as fits, advancing both sides past what was converted.
    Status Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft);

private:
    void* handle = nullptr;
};

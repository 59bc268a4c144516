#pragma once
#include <cstdint>

// Result of an operation that can fail: error 0 is success, 1 failure. Ordinary failures never throw.
struct OdRet {
    int32_t error = 0;

    OdRet() = default;
    explicit OdRet(int32_t err) : error(err) {}
    virtual ~OdRet() = default;

    bool Ok() const { return error == 0; }
    static OdRet Success() { return OdRet(0); }
    static OdRet Failure() { return OdRet(1); }
};

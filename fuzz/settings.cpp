// Reads arbitrary bytes as Od.ini, writes what was read and reads that again.
#include "settings/OdSettings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto settings = OdSettings::FromBytes(bytes);
    const std::string written = settings->ToBytes();
    // Values are written without escaping, so the second read need not give the same settings;
    // it must only read safely.
    OdSettings::FromBytes(written)->ToBytes();
    return 0;
}

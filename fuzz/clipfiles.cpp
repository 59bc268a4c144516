// Reads arbitrary bytes as a clipboard file list of another program, in both formats.
#include "platform/OdClipboardFiles.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// Every path read back must be absolute: the paste names its targets after them.
void CheckPaths(const wxArrayString& paths)
{
    for (const wxString& path : paths)
        if (path.empty() || path[0] != '/')
            abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    wxArrayString paths;
    bool move = false;
    if (OdParseCopiedFiles(bytes, paths, move)) {
        CheckPaths(paths);
        // What was read is written back and read again to the same list.
        wxArrayString again;
        bool moveAgain = !move;
        if (!OdParseCopiedFiles(OdFormatCopiedFiles(paths, move), again, moveAgain) || again != paths
            || moveAgain != move)
            abort();
    }
    if (OdParseUriList(bytes, paths))
        CheckPaths(paths);
    return 0;
}

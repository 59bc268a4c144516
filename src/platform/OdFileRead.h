#pragma once
#include "util/OdLimits.h"
#include "util/OdRet.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

// A file's bytes, always followed by one 0 byte that is not counted in Size(), so that scans which
// stop at the first 0 byte stay inside the buffer. The bytes are not zero-filled before reading.
class OdFileBytes {
public:
    OdFileBytes() = default;
    OdFileBytes(OdFileBytes&& other) noexcept { *this = std::move(other); }
    OdFileBytes& operator=(OdFileBytes&& other) noexcept;

    const char* Data() const { return data ? data.get() : &emptyByte; }
    char* Data() { return data ? data.get() : &emptyByte; }
    size_t Size() const { return size; }
    // Takes `n` bytes of room (plus the terminating 0); the content is undefined until written.
    // False, with the buffer empty, when the memory cannot be had.
    bool Allocate(size_t n);
    void Truncate(size_t n);
    // Size() becomes `n` (plus the terminating 0), the first `keep` bytes (at most the old size)
    // kept and the rest undefined; the room already held is reused when it is large enough. False,
    // with the buffer empty, when the memory cannot be had.
    bool Resize(size_t n, size_t keep = 0);
    // Gives the room back (the buffer becomes empty) when it holds more than `n` bytes.
    void DropRoomAbove(size_t n);

private:
    static inline char emptyByte = 0;   // what an empty buffer points at; never written (size 0)
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t room = 0;   // bytes `data` holds before the terminating 0
};

// Reads a whole regular file in one pass. Error 1 for a missing path, a folder, anything that is not
// a regular file (a FIFO would block, a device need not end), any open or read failure, a file that
// holds more than `maxBytes` (found without reading when its size says so; a file that says less
// but streams on is read only that far), and a file too large for the memory available. `failure`
// (optional) receives the system's error number of a failed read (ENOENT or ENOTDIR for a missing
// path, EISDIR for a folder, EINVAL for another kind of file, EFBIG for a file above `maxBytes`,
// ENOMEM when the memory cannot be had), 0 on success.
OdRet OdReadWholeFile(const wxString& path, OdFileBytes& bytes, int* failure = nullptr,
                      size_t maxBytes = OdLimits::WholeReadBytes);

// The same for the file `name` inside the folder open as `folderFd` (relative to it), reusing the
// room `bytes` hold.
OdRet OdReadWholeFileAt(int folderFd, const char* name, OdFileBytes& bytes, int* failure = nullptr,
                        size_t maxBytes = OdLimits::WholeReadBytes);

// Takes one piece of a file read piecewise; answers false to stop the read.
using OdTakePiece = std::function<bool(const char* data, size_t size)>;

// Reads a regular file front to back in pieces of `pieceBytes` new bytes each, handing each piece to
// `take` after the last `overlap` bytes of the piece before it, so that any run of up to overlap + 1
// bytes is seen whole in one piece. Only one piece is held in memory. Reads as much as the file's
// size said when it was opened, or `unstatedBytes` when it said less (a file that says it is empty may
// stream without end). Error 1 and `failure` as OdReadWholeFile (a stop asked by `take` is no error).
OdRet OdReadFilePieces(const wxString& path, size_t pieceBytes, size_t overlap, size_t unstatedBytes,
                       const OdTakePiece& take, int* failure = nullptr);

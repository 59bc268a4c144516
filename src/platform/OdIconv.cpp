/*
 * Wraps one iconv descriptor, opened in the constructor and closed in the destructor; if opening
 * fails, the handle stays null and every conversion reports Invalid.
 */
#include "platform/OdIconv.h"

#include <cerrno>
#include <iconv.h>

OdIconv::OdIconv(const char* toCode, const char* fromCode)
{
    iconv_t cd = iconv_open(toCode, fromCode);
    if (cd != reinterpret_cast<iconv_t>(-1))
        handle = cd;
}

OdIconv::~OdIconv()
{
    if (handle)
        iconv_close(static_cast<iconv_t>(handle));
}

void OdIconv::Reset()
{
    if (handle)
        iconv(static_cast<iconv_t>(handle), nullptr, nullptr, nullptr, nullptr);
}

OdIconv::Status OdIconv::Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
{
    if (!handle)
        return Status::Invalid;
    char* src = const_cast<char*>(in);   // iconv's prototype is not const-correct; it never writes the input
    size_t rc = iconv(static_cast<iconv_t>(handle), &src, &inLeft, &out, &outLeft);
    in = src;
    // Success returns a count of irreversibly converted characters, which may be above zero; only
    // (size_t)-1 is a failure, with its reason in errno.
    if (rc != static_cast<size_t>(-1))
        return Status::Done;
    switch (errno) {
    case E2BIG: return Status::OutputFull;
    case EINVAL: return Status::Incomplete;
    default: return Status::Invalid;
    }
}

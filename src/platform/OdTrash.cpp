#include "platform/OdTrash.h"

#include <gio/gio.h>
#include <sys/stat.h>

namespace {

OdTrash* substitute = nullptr;

}  // namespace

OdTrash& OdTrash::Current()
{
    static OdDesktopTrash desktop;
    return substitute ? *substitute : desktop;
}

OdTrash* OdTrash::Substitute(OdTrash* trash)
{
    OdTrash* previous = substitute;
    substitute = trash;
    return previous;
}

OdRet OdDesktopTrash::MoveToTrash(const wxString& path, wxString& reason)
{
    const std::string native(path.fn_str());
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0) {
        reason = "No such file or folder";
        return OdRet::Failure();
    }
    GFile* file = g_file_new_for_path(native.c_str());
    GError* error = nullptr;
    const gboolean done = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (done)
        return OdRet::Success();
    reason = error ? wxString::FromUTF8(error->message) : wxString("The trash refused the item");
    if (error)
        g_error_free(error);
    return OdRet::Failure();
}

OdRet DeleteToRecycleBin(const wxArrayString& paths, wxString* failed, wxString* reason)
{
    for (const wxString& path : paths) {
        wxString why;
        if (!OdTrash::Current().MoveToTrash(path, why).Ok()) {
            if (failed)
                *failed = path;
            if (reason)
                *reason = why;
            return OdRet::Failure();
        }
    }
    return OdRet::Success();
}

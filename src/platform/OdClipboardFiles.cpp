#include "platform/OdClipboardFiles.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include <glib.h>

#include <memory>

namespace {

const char* const CopiedFilesFormat = "x-special/gnome-copied-files";
const char* const UriListFormat = "text/uri-list";
// KDE's file managers mark a cut by "1" in this format beside the uri-list.
const char* const KdeCutFormat = "application/x-kde-cutselection";

// A file URI names this machine when it has no host, "localhost" or this host's name.
bool IsLocalHost(const char* host)
{
    return !host || !*host || g_ascii_strcasecmp(host, "localhost") == 0
           || g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

std::string Raw(const wxCustomDataObject& object)
{
    std::string data(static_cast<const char*>(object.GetData()), object.GetSize());
    // wx ends its own uri-lists with a NUL; other programs do not.
    while (!data.empty() && data.back() == '\0')
        data.pop_back();
    return data;
}

bool ReadFormat(const char* format, std::string& data)
{
    const wxDataFormat dataFormat(format);
    if (!wxTheClipboard->IsSupported(dataFormat))
        return false;
    wxCustomDataObject object(dataFormat);
    if (!wxTheClipboard->GetData(object))
        return false;
    data = Raw(object);
    return true;
}

}  // namespace

std::string OdFileUri(const wxString& path)
{
    const std::string native(path.fn_str());
    if (native.empty() || native[0] != '/')
        return std::string();
    gchar* uri = g_filename_to_uri(native.c_str(), nullptr, nullptr);
    if (!uri)
        return std::string();
    std::string result(uri);
    g_free(uri);
    return result;
}

std::string OdFormatCopiedFiles(const wxArrayString& paths, bool move)
{
    std::string data = move ? "cut" : "copy";
    for (const wxString& path : paths)
        data += "\n" + OdFileUri(path);
    return data;
}

std::string OdFormatUriList(const wxArrayString& paths)
{
    std::string data;
    for (const wxString& path : paths)
        data += OdFileUri(path) + "\r\n";
    return data;
}

bool OdParseUriList(const std::string& data, wxArrayString& paths)
{
    paths.clear();
    // The parser stops at a NUL; the data is copied so that one always ends it.
    const std::string text(data.c_str());
    gchar** uris = g_uri_list_extract_uris(text.c_str());
    for (gchar** uri = uris; uri && *uri; ++uri) {
        gchar* host = nullptr;
        gchar* file = g_filename_from_uri(*uri, &host, nullptr);
        if (file && IsLocalHost(host)) {
            wxString path(file, wxConvFile);
            if (!path.empty())
                paths.Add(path);
        }
        g_free(file);
        g_free(host);
    }
    g_strfreev(uris);
    return !paths.empty();
}

bool OdParseCopiedFiles(const std::string& data, wxArrayString& paths, bool& move)
{
    paths.clear();
    const size_t end = data.find('\n');
    std::string marker = data.substr(0, end);
    if (!marker.empty() && marker.back() == '\r')
        marker.pop_back();
    if (marker != "cut" && marker != "copy")
        return false;
    if (end == std::string::npos || !OdParseUriList(data.substr(end + 1), paths))
        return false;
    move = marker == "cut";
    return true;
}

namespace {

// The paths as a text/uri-list and as plain text (one a line); null when a path has no file URI.
std::unique_ptr<wxDataObjectComposite> NewFileList(const wxArrayString& paths)
{
    wxString text;
    for (const wxString& path : paths) {
        if (OdFileUri(path).empty())
            return nullptr;
        text += (text.empty() ? "" : "\n") + path;
    }
    const std::string uris = OdFormatUriList(paths);
    auto composite = std::make_unique<wxDataObjectComposite>();
    auto* uriList = new wxCustomDataObject(wxDataFormat(UriListFormat));
    uriList->SetData(uris.size(), uris.data());
    composite->Add(uriList, true);
    composite->Add(new wxTextDataObject(text));
    return composite;
}

}  // namespace

bool OdDragFilesOut(wxWindow* source, const wxArrayString& paths)
{
    std::unique_ptr<wxDataObjectComposite> files = NewFileList(paths);
    if (!files || paths.empty())
        return false;
    wxDropSource drag(*files, source);
    // Only a copy is offered: the notes stay where they are, whatever the other window does.
    const wxDragResult result = drag.DoDragDrop(wxDrag_CopyOnly);
    return result == wxDragCopy || result == wxDragMove || result == wxDragLink;
}

OdRet PutFilesOnClipboard(const wxArrayString& paths, bool move)
{
    std::unique_ptr<wxDataObjectComposite> composite = NewFileList(paths);
    if (!composite)
        return OdRet::Failure();
    // File managers read the cut or copy marker first.
    const std::string copied = OdFormatCopiedFiles(paths, move);
    auto* gnome = new wxCustomDataObject(wxDataFormat(CopiedFilesFormat));
    gnome->SetData(copied.size(), copied.data());
    composite->Add(gnome, true);
    if (move) {
        auto* kdeCut = new wxCustomDataObject(wxDataFormat(KdeCutFormat));
        kdeCut->SetData(1, "1");
        composite->Add(kdeCut);
    }

    wxClipboardLocker lock;
    if (!lock)
        return OdRet::Failure();
    if (!wxTheClipboard->SetData(composite.get()))
        return OdRet::Failure();
    composite.release();   // the clipboard owns it now
    return OdRet::Success();
}

OdRet GetFilesFromClipboard(wxArrayString& paths, bool& move)
{
    paths.clear();
    move = false;
    wxClipboardLocker lock;
    if (!lock)
        return OdRet::Failure();
    std::string data;
    if (ReadFormat(CopiedFilesFormat, data) && OdParseCopiedFiles(data, paths, move))
        return OdRet::Success();
    move = false;
    if (ReadFormat(UriListFormat, data) && OdParseUriList(data, paths))
        return OdRet::Success();
    return OdRet::Failure();
}

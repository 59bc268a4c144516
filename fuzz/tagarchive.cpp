// Fuzzes the tag file's ZIP container. Unpacking arbitrary bytes writes plain files into the scratch
// folder and nothing anywhere else; what was unpacked, packed and unpacked again gives the same files
// with the same bytes. The same bytes then go the whole road of a tag file: opened on a canvas, saved
// and opened again, they give the same items, texts and picture bytes.
#include "tags/OdTagArchive.h"
#include "tags/OdTagCanvas.h"
#include "tags/OdTagItemImage.h"
#include "tags/OdTagItemText.h"

#include <wx/init.h>
#include <wx/mstream.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

fs::path base;

std::map<std::string, std::string> FilesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        Check(entry.is_regular_file() && !entry.is_symlink());
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void Empty(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// Every file below the base lies in one of the allowed folders (or a "kept-N" folder inside one, where
// a canvas keeps the entries it does not use), or is one of the tag files.
void CheckNothingEscaped(const std::vector<fs::path>& folders)
{
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_directory())
            continue;
        const fs::path parent = entry.path().parent_path();
        const bool inKept = parent.filename().string().rfind("kept-", 0) == 0;
        bool allowed = parent == base;
        for (const fs::path& folder : folders)
            allowed = allowed || parent == folder || (inKept && parent.parent_path() == folder);
        Check(allowed);
    }
}

struct Item {
    int kind;
    std::string text;
    std::string picture;
    bool operator==(const Item& o) const { return kind == o.kind && text == o.text && picture == o.picture; }
};

std::vector<Item> Items(OdTagCanvas& canvas)
{
    std::vector<Item> items;
    for (size_t i = 0; i < canvas.GetItems().GetCount(); ++i) {
        OdTagItem* item = canvas.GetItems()[i];
        Item d{item->GetKind(), {}, {}};
        if (auto* t = dynamic_cast<OdTagItemText*>(item))
            d.text = t->GetText().utf8_string();
        if (auto* im = dynamic_cast<OdTagItemImage*>(item))
            d.picture = im->GetFileBytes();
        items.push_back(d);
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setlocale(LC_ALL, "C.UTF-8");
    static wxInitializer init;
    char tmpl[] = "/tmp/ondrel-fuzz-tagarchive-XXXXXX";
    Check(mkdtemp(tmpl) != nullptr);
    base = tmpl;
    std::atexit([] { fs::remove_all(base); });
    OdTagCanvas::SetScratchBase(wxString(base.string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path first = base / "first", second = base / "second";
    Empty(first);
    Empty(second);

    wxMemoryInputStream in(data, size);
    if (OdTagArchive::Unpack(in, wxString(first.string())).error == OdTagFileError::None) {
        const auto unpacked = FilesIn(first);
        std::string archive;
        Check(OdTagArchive::Pack(wxString(first.string()), archive) == OdTagFileError::None);
        wxMemoryInputStream again(archive.data(), archive.size());
        Check(OdTagArchive::Unpack(again, wxString(second.string())).error == OdTagFileError::None);
        Check(FilesIn(second) == unpacked);
    }

    const fs::path opened = base / "opened.odz", saved = base / "saved.odz";
    fs::remove(saved);
    {
        std::ofstream out(opened, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    OdTagCanvas canvas(0);
    wxString scratch;
    Check(OdTagCanvas::GetScratchFolder(0, scratch).Ok());
    if (canvas.OpenTagFile(wxString(opened.string())).Ok()) {
        const std::vector<Item> read = Items(canvas);
        Check(canvas.SaveTagFile(canvas.GetItems(), wxString(saved.string())).Ok());
        OdTagCanvas reopened(0);
        Check(reopened.OpenTagFile(wxString(saved.string())).Ok());
        Check(Items(reopened) == read);
    }
    CheckNothingEscaped({first, second, fs::path(scratch.ToStdString())});
    return 0;
}

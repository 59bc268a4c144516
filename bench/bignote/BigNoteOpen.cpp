// Opening a big note: CPU time until the program has nothing left to do, peak memory, and when the
// window first shows the text and takes a typed key, for the plain-text editor against a bare
// GtkTextView holding the same text with the same font and wrapping (the floor the toolkit sets).
//
// Run under a display:  xvfb-run -a -s "-screen 0 1280x1024x24" ./ondrel_bignote_bench [rounds]
// (--write-notes <folder> only writes the notes, for opening one under a profiler.)
// It writes a note of 300,000 lines of mixed Japanese and ASCII (20 MiB in UTF-8, and the same text in
// Shift-JIS), then opens each in a fresh process per variant and round (so that peak memory is that of
// one open alone), rounds interleaved, and prints the medians. "shown" is the window's first drawing,
// from the start of the process: the bare view's holds the text; the editor's window shows first, as
// the program's does, and the note comes in right after. "typed key" is when a key pressed at that
// first drawing shows its change in the text (a key that landed before the text counts as a failed
// run), in runs of their own.
//
// "Until idle": a source of the lowest priority runs only when the main loop has nothing else ready,
// which includes the text view's background layout of the whole text; after it ran, the loop is
// watched a while longer for timers that start more work.
#include "pages/OdI_TextCtrl.h"
#include "platform/OdFirstShow.h"
#include "settings/OdSettings.h"
#include "editors/OdTextCtrl.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>

// After the program's headers: X11's macros (None, Success) would clash with their names.
#include "OpenMeasure.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace bignote;

// ---------------------------------------------------------------------------------------------
// The note

// 300,000 lines averaging 70 bytes of UTF-8: ASCII words, kana and kanji words, and the odd TODO and
// web address the editor's colouring and links look at.
std::string NoteUtf8()
{
    static const char* const ascii[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "note",
                                        "file", "TODO", "check", "line", "editor", "text", "2024", "value"};
    static const char* const japanese[] = {"日本語", "テキスト", "ノート", "確認", "ファイル", "の", "を", "は",
                                           "編集", "文字", "行", "表示", "東京", "ひらがな", "カタカナ"};
    std::string text;
    text.reserve(21 << 20);
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int line = 0; line < 300000; ++line) {
        std::string row = std::to_string(line) + ":";
        const size_t length = 35 + next() % 60;
        while (row.size() < length) {
            row += ' ';
            if (next() % 2)
                row += japanese[next() % (sizeof japanese / sizeof *japanese)];
            else
                row += ascii[next() % (sizeof ascii / sizeof *ascii)];
            if (next() % 97 == 0)
                row += " https://example.org/page" + std::to_string(line);
        }
        text += row;
        text += '\n';
    }
    return text;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The plain-text editor, set up and loading the note as a page does when a note is selected.
int RunEditor(const std::string& path, bool typing, long long startNs)
{
    static int argc = 1;
    static char name[] = "ondrel_bignote_bench";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    QuietBlink();
    const wxString settingsFolder = wxFileName::CreateTempFileName("ondrel-bignote-settings");
    wxRemoveFile(settingsFolder);
    OdSettings settings(settingsFolder);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "big note", wxPoint(0, 0), wxSize(WindowWidth, WindowHeight));
    OdI_TextCtrl editor(frame, &settings);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(editor.GetWindow(), 1, wxEXPAND);
    frame->SetSizer(sizer);
    editor.ApplySettings(false);
    // A coloured string, as users keep them: the colouring must stay with the lines on screen.
    editor.AddHighlight("TODO", wxColour(200, 0, 0), wxColour(255, 255, 200));
    // As at the program's start: the editor holds no document and takes no keys until the note is
    // in, which comes right after the window's first drawing.
    editor.SetEditable(false);
    editor.Show();
    const wxString note = wxString::FromUTF8(path.c_str());
    OdAfterFirstDraw(frame, [&editor, note] {
        editor.Open(note);
        editor.SetEditable(true);
        editor.ClearUndo();
        editor.MarkSaved();
        editor.SetCaretPos(0);
        editor.SetScrollY(0);
        editor.SetScrollX(0);
    });

    OdTextCtrl* control = editor.GetControl();
    GtkTextView* view = GTK_TEXT_VIEW(control->GetConnectWidget());
    Measure measure(startNs, typing, [] { wxTheApp->ExitMainLoop(); });
    measure.Watch(view);
    frame->Show();
    frame->Layout();
    wxTheApp->OnRun();

    PangoContext* context = gtk_widget_get_pango_context(GTK_WIDGET(view));
    gchar* font = pango_font_description_to_string(pango_context_get_font_description(context));
    const std::string fontName = font;
    g_free(font);
    PrintFigures(measure.Result(), fontName, static_cast<int>(gtk_text_view_get_wrap_mode(view)));
    // Leaving is not measured.
    std::_Exit(0);
}

// ---------------------------------------------------------------------------------------------
// The driver

struct ChildResult {
    bool ok = false;
    Figures figures;
    int wrap = 0;
    std::string font;
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args)
{
    ChildResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    std::vector<std::string> all = args;
    all.push_back(std::to_string(NowNs()));
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = output.find("RESULT ");
    if (at == std::string::npos)
        return result;
    char font[256] = {};
    Figures& f = result.figures;
    if (std::sscanf(output.c_str() + at, "RESULT %lf %ld %lf %lf %d %255[^\n]", &f.cpuMs, &f.rssKb, &f.shownMs,
                    &f.typedMs, &result.wrap, font) >= 5) {
        result.ok = true;
        result.font = font;
    }
    return result;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Note {
    std::string name, path;
    bool shiftJis;
    size_t bytes;
};

// The note in UTF-8 and in Shift-JIS, written into a folder.
std::vector<Note> WriteNotes(const std::string& folder)
{
    const std::string utf8 = NoteUtf8();
    gsize sjisLength = 0;
    gchar* sjis = g_convert(utf8.data(), static_cast<gssize>(utf8.size()), "CP932", "UTF-8", nullptr, &sjisLength,
                            nullptr);
    if (!sjis)
        return {};
    std::vector<Note> notes{{"UTF-8", folder + "/big-utf8.txt", false, utf8.size()},
                            {"Shift-JIS", folder + "/big-sjis.txt", true, sjisLength}};
    const bool written = WriteFile(notes[0].path, utf8) && WriteFile(notes[1].path, std::string(sjis, sjisLength));
    g_free(sjis);
    return written ? notes : std::vector<Note>();
}

int Drive(const std::string& self, int rounds)
{
    // The bare text view is a program of its own, built from GTK alone.
    const std::string floor = self.substr(0, self.rfind('/') + 1) + "ondrel_bignote_floor";
    char folderTemplate[] = "/tmp/ondrel-bignote-XXXXXX";
    if (!mkdtemp(folderTemplate))
        return 1;
    const std::string folder = folderTemplate;
    const std::vector<Note> notes = WriteNotes(folder);
    if (notes.empty())
        return 1;

    std::printf("note: 300000 lines; UTF-8 %.1f MiB, Shift-JIS %.1f MiB; %d rounds, medians\n",
                notes[0].bytes / 1048576.0, notes[1].bytes / 1048576.0, rounds);
    int failures = 0;
    for (const Note& note : notes) {
        std::map<std::string, std::vector<Figures>> runs, typingRuns;
        std::string font = "Sans 10";
        int wrap = GTK_WRAP_CHAR;
        for (int round = 0; round < rounds; ++round) {
            const ChildResult editor = RunChild(self, {"--editor", note.path, "idle"});
            if (editor.ok) {
                font = editor.font;
                wrap = editor.wrap;
                runs["editor"].push_back(editor.figures);
            } else {
                ++failures;
            }
            const std::vector<std::string> floorArgs{note.path, note.shiftJis ? "sjis" : "utf8", font,
                                                     std::to_string(wrap)};
            auto withMode = [](std::vector<std::string> args, const char* mode) {
                args.push_back(mode);
                return args;
            };
            const ChildResult plain = RunChild(floor, withMode(floorArgs, "idle"));
            if (plain.ok)
                runs["plain"].push_back(plain.figures);
            else
                ++failures;
            const ChildResult editorTyping = RunChild(self, {"--editor", note.path, "typing"});
            const ChildResult plainTyping = RunChild(floor, withMode(floorArgs, "typing"));
            for (const auto& [variant, run] : {std::pair{"editor", &editorTyping}, std::pair{"plain", &plainTyping}}) {
                if (run->ok && run->figures.typedMs >= 0)
                    typingRuns[variant].push_back(run->figures);
                else
                    ++failures;
            }
        }
        std::printf("\n%s note (font \"%s\")\n", note.name.c_str(), font.c_str());
        std::printf("%-22s %14s %14s %14s %14s\n", "", "CPU to idle s", "peak RSS MB", "shown s", "typed key s");
        std::map<std::string, std::vector<double>> medians;
        for (const char* variant : {"editor", "plain"}) {
            std::vector<double> cpu, rss, shown, typed;
            for (const Figures& f : runs[variant]) {
                cpu.push_back(f.cpuMs / 1000);
                rss.push_back(f.rssKb / 1024.0);
                shown.push_back(f.shownMs / 1000);
            }
            for (const Figures& f : typingRuns[variant])
                typed.push_back(f.typedMs / 1000);
            medians[variant] = {Median(cpu), Median(rss), Median(shown), Median(typed)};
            std::printf("%-22s %14.2f %14.1f %14.2f %14.2f\n",
                        std::string(variant) == "editor" ? "plain-text editor" : "bare GtkTextView",
                        medians[variant][0], medians[variant][1], medians[variant][2], medians[variant][3]);
        }
        std::printf("%-22s %14.2f %14.2f %14.2f %14.2f\n", "editor / bare", medians["editor"][0] / medians["plain"][0],
                    medians["editor"][1] / medians["plain"][1], medians["editor"][2] / medians["plain"][2],
                    medians["editor"][3] / medians["plain"][3]);
    }
    for (const Note& note : notes)
        std::remove(note.path.c_str());
    rmdir(folder.c_str());
    if (failures)
        std::printf("\n%d runs gave no figures\n", failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--editor")
        return RunEditor(args[1], args[2] == "typing", std::stoll(args[3]));
    // The notes alone, to open by hand or under a profiler: --editor <note> idle 0 here, or
    // ondrel_bignote_floor <note> utf8|sjis <font> <wrap mode> idle 0.
    if (args.size() == 2 && args[0] == "--write-notes")
        return WriteNotes(args[1]).empty() ? 1 : 0;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    const int rounds = args.empty() ? 3 : std::max(1, std::atoi(args[0].c_str()));
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    return Drive(std::string(self, static_cast<size_t>(n)), rounds);
}

/*
 * Looks up the program's Japanese and English texts by number in one fixed table, and shows them
 * in message boxes and a text prompt. A number gives both the wording, chosen by language, and the
 * icon style of its box; text that a caller has already formatted goes through the same last step.
 * The boxes share one borrowed parent window, and setting that parent also switches the hook that
 * returns the keyboard focus after modal dialogs on or off. While an OdNobodyToAsk object lives,
 * these boxes do not open: the text goes to stderr and an answer comes back at once.
 */
#include "base/OdMessages.h"
#include "base/OdFocusReturn.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <cstdio>
#include <memory>

namespace {

// One message. Both text pointers must be set, with an empty string and not null where there is no
// English, because OdMsgIn reads the first character of en. Placeholders need the same order and
// kinds in both languages so that one argument list fits either: 200 takes %lu and then %s in
// both. In a menu label, & marks the mnemonic and the part after the tab is the accelerator, so
// editing that part changes the key itself.
struct OdMessageEntry {
    // Must be unique: FindEntry stops at the first entry with the number, so a second one would
    // not be found. The numbers need not be in order or without gaps; 191 is followed by 206.
    int id;
    // Holds the icon only. The buttons come from the caller's flags, and the unattended answer in
    // OdMessageBoxText looks at those flags alone, so a button bit put here would show in the box
    // but not count there. 0 adds nothing to the style.
    long style;   // message-box icon flags shown with the message
    const wchar_t* ja;
    const wchar_t* en;  // empty: the Japanese text is shown in both languages
};

// clang-format off
const OdMessageEntry messageTable[] = {
    {1, 0, L"", L""},
    {2, 0, L"xdg-open", L""},
    {3, 0, L"./Files/Manual/Manual.html", L""},
    {4, 512, L"実行ファイルの起動に失敗しました。", L"Failed to execute."},
    {5, 0, L"Root", L""},
    {6, 2048, L"ルートフォルダが見つかりませんでした。", L"The root folder cannot be found. Please choose one."},
    {7, 0, L"リトライしてルートフォルダを探す。", L"Try again to find the root folder."},
    {8, 0, L"Ondrelを終了する。", L"Exit Ondrel."},
    {9, 2048, L"現在のフォルダをルートにする。", L"Make the current folder the root."},
    {10, 0, L"準備中", L"Under preparation."},
    {11, 0, L"ファイル探索中", L"Searching for files."},
    {12, 0, L"選択したフォルダ内のファイルやサブフォルダ", L"Files and subfolders in the selected folder."},
    {13, 0, L"%ld 個のファイルやサブフォルダが見つかりました。", L"%ld files or subfolders were found."},
    {14, 0, L"Ondrel", L""},
    {15, 0, L"1.3d", L""},
    {16, 0, L"\nNotes stay ordinary files: nothing is locked in.", L""},
    {17, 0, L"About Ondrel", L""},
    {18, 0, L"Ondrel Sponsors", L""},
    {19, 0, L"エディタ", L"General"},
    {20, 0, L"ルート", L"Root"},
    {21, 0, L"実行", L"Execute"},
    {22, 0, L"色文字", L"Color"},
    {23, 0, L"共通", L"Com"},
    {24, 0, L"ファイル(&F)", L"&File"},
    {25, 0, L"編集(&E)", L"&Edit"},
    {26, 0, L"挿入(&I)", L"&Insert"},
    {27, 0, L"サポート(&S)", L"&Support"},
    {28, 0, L"設定(&O)", L"&Option"},
    {29, 0, L"テキスト(&N)\tCtrl-N", L"&New Text\tCtrl-N"},
    {30, 0, L"フォルダ(&D)\tCtrl-D", L"New Fol&der\tCtrl-D"},
    {31, 0, L"開く(&O)\tCtrl-O", L"&Open\tCtrl-O"},
    {32, 0, L"印刷(&P)\tCtrl-P", L"&Print\tCtrl-P"},
    {33, 0, L"読み取り専用(&R)\tCtrl-Shift-R", L"&ReadOnly\tCtrl-Shift-R"},
    {34, 0, L"書き込み可(&W)\tCtrl-Shift-W", L"&Writable\tCtrl-Shift-W"},
    {35, 0, L"セーブ(&S)\tCtrl-S", L"&Save\tCtrl-S"},
    {36, 0, L"オートセーブ(&A)", L"&AutoSave"},
    {37, 0, L"削除(&E)\tCtrl-E", L"&Erase\tCtrl-E"},
    {38, 0, L"終了(&X)\tAlt-X", L"E&xit\tAlt-X"},
    {39, 0, L"ファイル検索(&F)\tCtrl-Shift-F", L"&Find File\tCtrl-Shift-F"},
    {40, 0, L"ファイル切り取り(&X)\tCtrl-Shift-X", L"Cut File\tCtrl-Shift-X"},
    {41, 0, L"ファイルコピー(&C)\tCtrl-Shift-C", L"&Copy File\tCtrl-Shift-C"},
    {42, 0, L"ファイル貼り付け(&V)\tCtrl-Shift-V", L"Paste File\tCtrl-Shift-V"},
    {43, 0, L"ファイル操作(&O)", L"File &Operation"},
    {44, 0, L"名前の変更(&N)\tF2", L"Re&name\tF2"},
    {45, 0, L"最新の状態に更新(&U)\tF5", L"&Update\tF5"},
    {46, 0, L"切り取り(&X)\tCtrl-X", L"Cut\tCtrl-X"},
    {47, 0, L"コピー(&C)\tCtrl-C", L"&Copy\tCtrl-C"},
    {48, 0, L"貼り付け(&P)\tCtrl-V", L"&Paste\tCtrl-V"},
    {49, 0, L"画像貼り付け(&I)", L"&Image Paste"},
    {50, 0, L"テキスト検索(&F)\tCtrl-F", L"&Find Text\tCtrl-F"},
    {51, 0, L"テキスト置換(&R)\tCtrl-R", L"&Replace Text\tCtrl-R"},
    {52, 0, L"元に戻す(&Z)\tCtrl-Z", L"Back\tCtrl-Z"},
    {53, 0, L"再び入力(&Y)\tCtrl-Y", L"Fore\tCtrl-Y"},
    {54, 0, L"全て選択(&A)\tCtrl-A", L"Select &All\tCtrl-A"},
    {55, 0, L"指定行へ移動(&J)\tCtrl-J", L"&Jump to\tCtrl-J"},
    {56, 0, L"日付(&D)\tAlt-D", L"&Date\tAlt-D"},
    {57, 0, L"時間(&T)\tAlt-T", L"&Time\tAlt-T"},
    {58, 0, L"↑(&U)\tAlt-Up", L"i (&Up)\tAlt-Up"},
    {59, 0, L"↓(&W)\tAlt-Down", L"! (Do&wn)\tAlt-Down"},
    {60, 0, L"→(&R)\tAlt-Right", L"-> (&Right)\tAlt-Right"},
    {61, 0, L"←(&L)\tAlt-Left", L"<- (&Left)\tAlt-Left"},
    {62, 0, L"文字列(&S)\tAlt-S", L"&String\tAlt-S"},
    {63, 0, L"ファイルから(&T)\tAlt-F", L"Insert &File\tAlt-F"},
    {64, 0, L"ツールバー(&T)", L"&Toolbar"},
    {65, 0, L"設定(&O)", L"&Option"},
    {66, 0, L"実行(&E)\tF4", L"&Execute\tF4"},
    {67, 0, L"ヘルプ(&H)\tF1", L"&Help\tF1"},
    {68, 0, L"サポート掲示板(&B)", L"&BBS"},
    {69, 0, L"作者へメール(&M)", L"&Mail"},
    {70, 0, L"最新版を確認(&D)", L"&Download"},
    {71, 0, L"スポンサーの皆様(&S)", L"&Sponsor"},
    {72, 0, L"寄付のお願い(&D)", L"&Donate"},
    {73, 0, L"About(&A)", L"&About"},
    {74, 0, L"色文字に追加", L"Add to colored strings"},
    {75, 0, L"プロパティ", L"Properties"},
    {76, 0, L"頂点追加", L"Add vertex"},
    {77, 0, L"反転", L"Reverse"},
    {78, 0, L"オートセーブ", L"AutoSave"},
    {79, 0, L"読み取り", L"ReadOnly"},
    {80, 0, L"編集中のファイルをセーブしています", L"Saving the note being edited"},
    {81, 0, L"ファイルの終端まで探しました", L"Searched to the end of the text"},
    {82, 0, L"ファイルを検索しています。", L"Searching in the file."},
    {83, 512, L"ホットキーの設定に失敗しました。\n指定したキーの組み合わせは既に使われています。", L"The hot key could not be set.\nThat key combination is already in use."},
    {84, 0, L"がホットキーです。", L" is the hot key."},
    {85, 0, L"Ondrel Dialog", L""},
    {86, 1024, L"テキストを編集しました\n内容を保存しますか？", L"The text was edited.\nSave it now?"},
    {87, 1024, L"ごみ箱へ移動しても良いですか？", L"Move it to the trash?"},
    {88, 0, L"新規に作成", L"Create new"},
    {89, 0, L"新規に作成するファイルまたは、フォルダの名前を入力してください", L"Enter the name of the new file or folder."},
    {90, 0, L"実行するファイルの選択", L"Choose the program to run"},
    {91, 0, L"実行するファイルパスを選択してください", L"Choose the path of the program to run."},
    {92, 0, L"挿入する文字列を選択してください。", L"Choose the string to insert."},
    {93, 0, L"登録する文字列を入力してください。", L"Enter the string to add."},
    {94, 0, L"移動先の行番号を入力してください。", L"Line number to jump to (the first line is 1):"},
    {95, 0, L"画像ファイル名を入力してください。", L"Enter the name of the image file."},
    {96, 256, L"BMPかPNGの拡張子を登録してください。", L"Add bmp or png to the file extensions."},
    {97, 256, L"画像ファイルを作成できませんでした。", L"Can't make image file."},
    {98, 512, L"既にその名前のファイルが存在しています。", L"A file with that name already exists."},
    {99, 256, L"Ondrelはすでに起動しています。", L"Ondrel is already running."},
    {100, 2048, L"拡張子を追加します。", L"An extension is added."},
    {101, 512, L"ファイルとフォルダは同時に移動できません。", L"Files and folders cannot be moved together."},
    {102, 512, L"既に同じ名前のファイルが存在するため移動できません", L"Cannot move: a file with the same name exists there."},
    {103, 512, L"既に同じ名前のフォルダが存在するため移動できません", L"Cannot move: a folder with the same name exists there."},
    {104, 512, L"ファイルかフォルダの移動に失敗しました。", L"The file or folder could not be moved."},
    {105, 512, L"ファイルまたはフォルダを選択してください", L"Select a file or folder."},
    {106, 512, L"存在しないファイルを選択しました。\n最新の状態に更新してください。", L"The selected file no longer exists.\nPlease update the tree (F5)."},
    {107, 512, L"存在しないフォルダを選択しました。\n最新の状態に更新してください。", L"The selected folder no longer exists.\nPlease update the tree (F5)."},
    {108, 512, L"ファイル名の変更ができません", L"Can't rename the file."},
    {109, 256, L"別のファイルがセーブ中です。\nしばらくあとにセーブしてください。", L"Another file is being saved.\nPlease save again in a moment."},
    {110, 512, L"ファイルの保存に失敗しました。", L"Failed to save file."},
    {111, 256, L"このファイルはまだ保存できていません。\n必要に応じて終了する前に保存してください。", L"This file has not been saved yet.\nSave it before you quit if you need it."},
    {112, 256, L"文字コードが判断できませんでした。設定された文字コードで開きます。", L""},
    {113, 256, L"存在しないパスです。", L"That path does not exist."},
    {114, 256, L"クリップボードに画像データをコピーしてください。", L"Copy a picture to the clipboard first."},
    {115, 256, L"文字列は見つかりませんでした。", L"Can't find the text."},
    {116, 256, L"Ondrelで扱えるファイルだけをコピーしました。", L"Only the files Ondrel can use were copied."},
    {117, 512, L"ファイルのコピーに失敗しました。", L"Failed to copy some files."},
    {118, 512, L"ファイル名に下記の文字は使えません。\n \\  / : , ; * ? \" < > | Tab", L""},
    {119, 512, L"既に同じ名前のファイルが存在するため作成できません", L"A file with the same name already exists."},
    {120, 512, L"既に同じ名前のフォルダが存在するため作成できません", L"A folder with the same name already exists."},
    {121, 0, L"新規にファイルを作成することが出来ませんでした。", L"Can't make the new file."},
    {122, 0, L"新規にフォルダを作成することが出来ませんでした。", L"Can't make the new folder."},
    {123, 512, L"実行するファイルパスが見つかりませんでした", L"The program to run was not found."},
    {124, 256, L"Rootフォルダを削除することはできません。", L"The root folder cannot be erased."},
    {125, 256, L"今までに作ったテキストファイルと、\n異なる文字コードで作成しますが、\nよろしいですか？", L"The new file gets a different character code from the text files made so far.\nContinue?"},
    {126, 256, L"ファイル検索にはフォルダを選択する必要があります。", L"Select a folder to find files in."},
    {127, 256, L"検索するキーワードを入力してください。", L"Enter a keyword to find."},
    {128, 0, L"Ondrel設定", L"Ondrel Option"},
    {129, 0, L"OK", L"OK"},
    {130, 0, L"キャンセル", L"Cancel"},
    {131, 0, L"フォント/タブ", L"Font/Tab"},
    {132, 0, L"フォント", L"Font"},
    {133, 0, L"タブ文字", L"TAB width"},
    {134, 0, L"ファイルの種類", L"File Extensions"},
    {135, 0, L"左右のマージン", L"Side margins (pixels)"},
    {136, 0, L"行間", L"Line space"},
    {137, 0, L"保存形式", L"Save type"},
    {138, 0, L"挿入する文字列", L"Insert String"},
    {139, 0, L"新規", L"New"},
    {140, 0, L"削除", L"Delete"},
    {141, 0, L"編集", L"Edit"},
    {142, 0, L"Up", L""},
    {143, 0, L"Down", L""},
    {144, 0, L"時間の挿入で秒は挿入しない", L"Insert the time without seconds"},
    {145, 0, L"色文字も挿入する", L"Insert colored strings too"},
    {146, 0, L"その他", L"Other"},
    {147, 0, L"新規テキストは名前を自動決定", L"Name new texts automatically"},
    {148, 0, L"カーソル行と最下行の下線を表示しない", L"No underline on the cursor line and last line"},
    {149, 0, L"カーソル行と最下行の下線色を指定する", L"Set the color of the cursor-line underline"},
    {150, 0, L"背景色を指定する", L"Set the background color"},
    {151, 0, L"検索時の背景色を指定する", L"Set the background color of found text"},
    {152, 0, L"改行時に自動でインデントする", L"Auto indent"},
    {153, 0, L"画像表示時にリサイズする", L"Resize images to fit"},
    {154, 0, L"ツリー名", L"Tree name"},
    {155, 0, L"Rootへのファイルパス", L"Path of the root folder"},
    {156, 0, L"ルートとなるフォルダを選択してください。", L"Select the root folder."},
    {157, 512, L"存在しないフォルダを選択しました。\nファイルパスを確認してください。", L"The selected folder does not exist.\nCheck the path."},
    {158, 0, L"新規", L"New"},
    {159, 0, L"編集", L"Edit"},
    {160, 0, L"削除", L"Del"},
    {161, 0, L"ルートパスの名称とファイルパスを設定してください。", L"Enter the name of the root and the path of its folder."},
    {162, 0, L"実行タイトル", L"Execution title"},
    {163, 0, L"実行ファイルパス", L"Executable file path"},
    {164, 0, L"実行ファイル(*.sh)|*.sh|その他(*)|*", L"Scripts (*.sh)|*.sh|All files (*)|*"},
    {165, 0, L"テキストファイル(*.txt)|*.txt", L"Text file(*.txt)|*.txt"},
    {166, 0, L"実行したいファイルパスとタイトルを入力してください。", L"Enter the title and the path of the program to run."},
    {167, 0, L"実行したウィンドウを編集エリアの上へ移動する", L"Move the program's window over the edit area"},
    {168, 0, L"実行が終了するまで待機", L"Wait until the program ends"},
    {169, 0, L"着色文字", L"Colored strings"},
    {170, 0, L"キーワードを入力し色を選択してください。", L"Enter a keyword and choose its color."},
    {171, 0, L"共通", L"Com."},
    {172, 0, L"※下記は再起動後に有効", L"The following take effect after a restart."},
    {173, 0, L"タスクトレイにアイコンを表示する", L"Show an icon in the system tray"},
    {174, 0, L"二重に起動しない", L"Run only one Ondrel at a time"},
    {175, 0, L"OndrelTag編集（αリリース）", L"Edit OndrelTag files (alpha)"},
    {176, 0, L"ファイル検索", L"Search File"},
    {177, 0, L"キーワード", L"Keyword"},
    {178, 0, L"ファイルやフォルダ名", L"Name"},
    {179, 0, L"ファイル内のテキスト", L"Text"},
    {180, 0, L"検索", L"Find"},
    {181, 0, L"検索結果から再検索", L"Within results"},
    {182, 0, L"サブフォルダ内も検索", L"Find in subfolders too"},
    {183, 0, L"検索開始", L"Start"},
    {184, 0, L"結果選択", L"Select"},
    {185, 0, L"次へ", L"Next"},
    {186, 0, L"OK", L"OK"},
    {187, 0, L"検索中", L"Searching..."},
    {188, 0, L"F", L"F"},
    {189, 0, L"ファイル/フォルダ", L"File/Folder"},
    {190, 0, L"1行目", L"First line"},
    {191, 0, L"", L""},
    // Messages of the save road beyond the original table.
    {206, 256, L"画像ファイル名に「/」は使えません。", L"An image file name cannot contain \"/\"."},
    {210, 256, L"このファイルは開いた後に他のプログラムによって変更されました。\n%s\nどうしますか？",
     L"This note was changed on disk by another program after it was opened:\n%s\nWhat should be done with your edits?"},
    {211, 0, L"編集内容を別名のコピーとして保存する", L"Save my text as a copy beside the note"},
    {212, 0, L"ディスク上のファイルを編集内容で上書きする", L"Overwrite the note on disk with my text"},
    {213, 0, L"編集内容を破棄してディスク上のファイルを開き直す", L"Discard my edits and reopen the note from disk"},
    {214, 0, L"ファイルが他で変更されていたため、編集内容をコピーに保存しました: %s",
     L"The note had changed on disk; your edits were saved as a copy: %s"},
    {215, 1024, L"保存されていない編集内容が見つかりました。\n%s\n(%s)\n復元しますか？\n「いいえ」で破棄、「キャンセル」で次回まで保留します。",
     L"Unsaved text of this note was found:\n%s\n(kept %s)\nRestore it into the editor?\nNo discards it; Cancel keeps it for later."},
    {216, 256, L"次のファイルの編集内容を保存できませんでした。\n%s\n終了しますか？ 内容は復元用に保管され、次回起動時に表示されます。",
     L"The text of this note could not be saved:\n%s\nQuit anyway? The text is kept for recovery and offered at the next start."},
    // Notes whose bytes cannot be written back as they were read, and saving in another code.
    {200, 0, L"読み取り専用: %lu バイトが %s として読めません。保存するとそのバイトが置き換わります（入力すると編集するか確認します）。",
     L"Read-only: %lu bytes are not valid %s and a save would replace them (type to be asked whether to edit anyway)."},
    {201, 0, L"読み取り専用: 0 のバイトを含むファイル（バイナリ）です。\u2400 で表示し、ノートとして保存しません。",
     L"Read-only: the file holds 0 bytes (binary data), shown as \u2400; it is never saved as a note."},
    {202, 0, L"読み取り専用: %s のテキストです。表示のみで、ノートとして保存しません。",
     L"Read-only: %s text is shown but never saved as a note."},
    {203, 512, L"ファイルを読み込めません（%s）。\n空の読み取り専用で表示し、ファイルには書き込みません。",
     L"The file cannot be read (%s).\nIt is shown empty and read-only, and nothing is written to it."},
    {204, 256, L"このノートの %lu バイトは %s として読めないため、\uFFFD または代わりの文字で表示しています。\n編集して保存すると、そのバイトは元に戻せません。\n編集しますか？",
     L"%lu bytes of this note are not valid %s and are shown as \uFFFD or stand-ins.\nIf you edit the note, saving it replaces those bytes for good.\nEdit it anyway?"},
    {205, 1024, L"%ld 行目の「%s」(U+%04X) は Shift-JIS で保存できないため、何も保存していません。\nUTF-8（BOM 付き）で保存しますか？",
     L"Line %ld holds \"%s\" (U+%04X), which Shift-JIS cannot store, so nothing was saved.\nSave the note in UTF-8 (with a byte-order mark) instead?"},
    {207, 0, L"読み取り専用: このノートには %s があり、このエディターでは保持できません。保存するとそれが失われます（入力すると編集するか確認します）。",
     L"Read-only: this note holds %s, which this editor cannot keep; a save would drop them (type to be asked whether to edit anyway)."},
    {208, 256, L"このノートには %s があり、このエディターでは表示も保持もできません。\n編集して保存すると、それらは元に戻せません。\n編集しますか？",
     L"This note holds %s, which this editor can neither show nor keep.\nIf you edit the note, saving it drops them for good.\nEdit it anyway?"},
    // What a rich-text note may hold that the editor cannot keep, named in messages 207 and 208.
    {220, 0, L"画像", L"pictures"},
    {221, 0, L"表", L"tables"},
    {222, 0, L"ヘッダー・フッター", L"headers or footers"},
    {223, 0, L"埋め込みオブジェクト", L"embedded objects"},
    {224, 0, L"図形・テキストボックス", L"drawings or text boxes"},
    {225, 0, L"フィールド（リンク・ページ番号など）", L"fields (links, page numbers)"},
    {226, 0, L"脚注", L"footnotes"},
    {227, 0, L"コメント", L"comments"},
    {228, 0, L"、", L", "},
    {229, 0, L"、", L" and "},
    {192, 256, L"設定ファイルの一部を読み込めませんでした。その設定は既定値で始まります:",
     L"Part of the settings file could not be read; those settings start from their defaults:"},
    {193, 0, L"%lu 行目: %s", L"line %lu: %s"},
    {194, 0, L"どのセクションにも属さない文字", L"text outside any section"},
    {195, 0, L"ファイルを読み込めませんでした。", L"the file could not be read"},
    {196, 0, L"新しい設定を書き込む前に、今のファイルを %s として残します。",
     L"Before new settings are written, the file is kept as it is now as %s."},
    {197, 0, L"次の項目をごみ箱へ移動します:", L"This goes to the trash:"},
    {198, 0, L"次の %lu 個の項目をごみ箱へ移動します:", L"These %lu items go to the trash:"},
    {199, 0, L"ほか %lu 個", L"and %lu more"},
    // Files too large to be shown whole.
    {260, 0, L"読み取り専用: %lu MiB を超えるノートのため表示しません。ファイルには書き込みません。",
     L"Read-only: the note is larger than %lu MiB, so it is not shown, and nothing is written to it."},
    {261, 0, L"読み取り専用: %lu 文字を超える行を表示用に折り返しています。ノートとして保存しません。",
     L"Read-only: lines longer than %lu characters are shown broken into pieces; the note is never saved."},
    {262, 0, L"画像を表示できません: ファイルが壊れているか、画像として読めません。",
     L"The picture cannot be shown: the file is damaged or not a picture."},
    {263, 0, L"画像を表示できません: %lu × %lu ピクセルは大きすぎます（上限 %lu メガピクセル）。",
     L"The picture cannot be shown: %lu x %lu pixels is too large (the limit is %lu megapixels)."},
    {264, 0, L"画像を表示できません: %lu MiB を超えるファイルです。",
     L"The picture cannot be shown: the file is larger than %lu MiB."},
    // Diagrams refused by their archive, and what a save could not do.
    {280, 512, L"図を開けません（%s）。\n空の読み取り専用で表示し、ファイルには書き込みません。",
     L"The diagram cannot be opened (%s).\nIt is shown empty and read-only, and nothing is written to it."},
    {281, 0, L"エントリ「%s」は展開すると %lu MB を超えます", L"entry \"%s\" unpacks to more than %lu MB"},
    {282, 0, L"エントリ「%s」は %lu 倍を超えて圧縮されています", L"entry \"%s\" is packed more than %lu to 1"},
    {283, 0, L"エントリを合わせると展開後 %lu MB を超えます", L"its entries unpack to more than %lu MB together"},
    {284, 0, L"エントリが %lu 個を超えています", L"it holds more than %lu entries"},
    {285, 0, L"エントリ名「%s」はフォルダの外を指しています", L"entry name \"%s\" would leave its folder"},
    {286, 0, L"OndrelTag.xml がないか、正しい XML でないか、文書型宣言や深すぎる入れ子を含んでいます",
     L"OndrelTag.xml is missing, not well-formed, or holds a document type or nesting deeper than a diagram has"},
    {287, 0, L"読み取れる ZIP 書庫ではありません", L"it is not a readable ZIP archive"},
    {288, 0, L"作業フォルダを作れません", L"no scratch folder could be made"},
    {289, 0, L"一時ファイルを作れないため、直接上書きして保存しました（保存中の失敗でファイルが壊れるおそれがありました）: %s",
     L"Saved in place, as no temporary file could be made beside it (a failure during the save could have damaged it): %s"},
    {290, 0, L"原因: %s", L"Reason: %s"},
    // The diagram canvas's context menu and tool-bar tooltips.
    {300, 0, L"削除(&D)\tDel", L"&Delete\tDel"},
    {301, 0, L"テキストボックスを追加(&T)", L"New &text box"},
    {302, 0, L"選択", L"Select"},
    {303, 0, L"テキストボックス（ドラッグで作成）", L"Text box: drag to draw one"},
    {304, 0, L"画像（クリップボードの画像をドラッグで配置）", L"Picture: drag to place the picture on the clipboard"},
    {305, 0, L"コネクタ（ボックスを順にクリック）", L"Connector: click one box, then another"},
    {306, 0, L"ズーム", L"Zoom"},
    {307, 0, L"線の色", L"Line colour"},
    {308, 0, L"塗りの色", L"Fill colour"},
    {309, 0, L"文字の色", L"Text colour"},
    // File lists shared with the desktop's file managers.
    {250, 256, L"クリップボードにファイルがありません。", L"The clipboard holds no files."},
    // Why a file or folder of the tree could not be made, read or renamed.
    {320, 0, L"このフォルダは読み取れません（%s）。", L"This folder cannot be read (%s)."},
    {321, 0, L"読み取り不可", L"Unreadable"},
    {322, 0, L"フォルダに書き込めないため、新しいファイルを作れません（%s）。",
     L"No new file can be made here: the folder cannot be written (%s)."},
    {323, 0, L"この名前ではファイルを作れません（%s）。別の名前を入力してください。",
     L"No file can be made under this name (%s). Type another name."},
    {324, 0, L"同じ名前のファイルまたはフォルダが既にあります。", L"A file or folder of that name already exists."},
    {325, 0, L"ノートの名前には .%s のような拡張子を付けてください。", L"Add an extension such as .%s to the name of a note."},
    {326, 0, L".%s はノートの拡張子ではありません（登録されている拡張子: %s）。",
     L".%s is not an extension of notes (the registered ones: %s)."},
    {327, 0, L"名前は空にできず、「/」を含めず、「.」で終わることもできません。",
     L"A name cannot be empty, hold a \"/\" or end with \".\"."},
    {328, 0, L"読み取り専用のファイルは拡張子を変えられません。先に書き込み可能にしてください。",
     L"A read-only file keeps its extension: make it writable first."},
    {329, 0, L"Rootの名前はファイル名ではないため、ここでは変えられません。Rootのフォルダは「オプション」の「Root」で変えられます。",
     L"The root is not renamed here: its label is not a file name. Its folder is set in Options > Root."},
    {330, 0, L"まだファイルのない新しいテキストです。最初に保存するときに名前が付きます。",
     L"This new text has no file yet: it gets its name when it is first saved."},
    {331, 0, L"%s を作りました（拡張子 .%s を付けました）。", L"Made %s (the extension .%s was added)."},
    {332, 0, L"「%s」というフォルダはありません。パスを確かめるか、「+」で選んでください。",
     L"There is no folder \"%s\". Check the path, or choose the folder with \"+\"."},
    {333, 0, L"Rootのフォルダのパスを入力するか、「+」で選んでください。",
     L"Type the path of the root's folder, or choose it with \"+\"."},
    // The folder panel's results, and links that no program opened.
    {350, 0, L"場所", L"Folder"},
    {351, 0, L"見つかりませんでした", L"No files found"},
    {352, 512, L"アドレスを開けませんでした。ブラウザが見つからないか、起動できませんでした。\n%s",
     L"The address could not be opened: no web browser was found or it could not be started.\n%s"},
};

// English menu labels as they were written before their wording was put right; a shortcut table
// written for the old wording still names the same item.
const struct {
    // The number the message has in messageTable. One former wording for each number can be
    // reached, since OdMsgFormerIn returns the first match.
    int id;
    // The whole former label, with its & and the accelerator part after the tab. It must stay as
    // it was written, even where it looks misspelt: correcting it would lose the wording that
    // older shortcut tables name.
    const wchar_t* en;
} formerEnglish[] = {
    {30, L"New Foul&der\tCtrl-D"},
};
// clang-format on

wxWindow* messageParent = nullptr;

// Finds the table entry of a message number, or null when there is none, which the callers have to
// test before reading it. The pointer leads into the constant table, so it stays valid for the
// whole run and nobody frees it.
const OdMessageEntry* FindEntry(int id)
{
    // A scan from the top, because the entries are grouped by subject and not sorted: 192 to 199
    // stand after 229, so a binary search would miss entries. A new message can therefore go
    // beside related ones, wherever its number falls.
    for (const auto& e : messageTable)
        if (e.id == id)
            return &e;
    return nullptr;
}

}  // namespace

// Gives one message in the language passed in, without reading any current setting, so a caller
// can ask for either language at any time. The text comes back raw: placeholders such as the %s in
// 210 are still in it for the caller to fill.
wxString OdMsgIn(int id, int language)
{
    const OdMessageEntry* e = FindEntry(id);
    // An unknown number gives an empty string instead of an error. 209, for example, has no entry,
    // so a mistyped number shows up as a blank label or an empty box.
    if (!e)
        return wxString();
    // Language 0 is Japanese. It has no fallback, so each entry needs its ja text even when only
    // the English one seems to matter.
    if (language == 0)
        return wxString(e->ja);
    // Language 1 is English. The test looks at the first character: if it is the terminator there
    // is no English text and ja is used instead. For 110 the first character is "F", so the result
    // is "Failed to save file."
    if (language == 1)
        return wxString(*e->en ? e->en : e->ja);
    // Any other language number gives an empty string, with no fallback to one of the two
    // languages. The caller cannot tell this from an unknown message number.
    return wxString();
}

// Gives the earlier English wording of a label, so that a name saved under the old wording can
// still be traced to its message number. The current wording is not returned here; it comes from
// OdMsgIn. For example, 30 in language 1 gives the "Foul&der" label here and the "Fol&der" label
// there.
wxString OdMsgFormerIn(int id, int language)
{
    // Former wordings are kept for English only, so Japanese (0) and any other language number end
    // here. If a Japanese label is ever reworded, formerEnglish alone cannot record it: the table
    // would need a language of its own and this test would have to change.
    if (language != 1)
        return wxString();
    for (const auto& e : formerEnglish)
        if (e.id == id)
            return wxString(e.en);
    // Empty means that no former wording is recorded, as for 29 in English. A caller that compares
    // labels has to leave an empty result out, or a blank name would count as a match.
    return wxString();
}

// Gives the icon bits to combine with a box's button flags. They belong to the message number and
// not to the language, so both languages show the same icon.
long OdMsgStyle(int id)
{
    const OdMessageEntry* e = FindEntry(id);
    // An unknown number gives 0, which leaves the caller's flags unchanged when OdMessageBoxText
    // combines them: the box then still opens, with the text it was given.
    return e ? e->style : 0;
}

// Sets the window that message boxes belong to, and ties the focus hook to the same lifetime. Call
// it with the main window once that exists, and with null before the window is destroyed.
void OdSetMessageParent(wxWindow* parent)
{
    // The pointer is borrowed and not tracked, so it does not become null by itself when the
    // window goes. A box opened after that with the old value would use a destroyed parent.
    messageParent = parent;
    // While the main window is there, every modal dialog gives the keyboard focus back when it closes.
    static std::unique_ptr<OdFocusReturn> focusReturn;
    // Null destroys the hook, whose destructor unregisters it. A first window creates it. A change
    // from one window to another keeps the existing hook, because it holds the list of open
    // dialogs with the controls to go back to: a new one would start empty, and a dialog already
    // open would close without returning the focus. The hook posts its work through wxTheApp, so
    // it must also be gone before the application object is.
    if (!parent)
        focusReturn.reset();
    else if (!focusReturn)
        focusReturn = std::make_unique<OdFocusReturn>();
}

// Lets other dialogs open over the same window as the message boxes. It is null before a parent is
// set and after it is cleared, and the caller does not own the window.
wxWindow* OdGetMessageParent() { return messageParent; }

// For messages that are shown as they stand, with the number choosing both text and icon. A
// message with placeholders has to be formatted first and passed to OdMessageBoxText: through this
// function 210 would show its %s as it is.
int OdMessageBox(int id, long flags) { return OdMessageBoxText(id, OdMsg(id), flags); }

namespace {
// Counts the OdNobodyToAsk objects alive; above 0, message boxes are answered without being shown.
// A count and not a flag lets them nest: two objects take it from 0 to 2, the end of the inner one
// leaves 1, and boxes open again only when the outer one ends and it is 0. It is a plain int
// without a lock, so the objects and the message boxes belong on one thread.
int nobodyToAsk = 0;
}

// Unattended mode starts with the object's construction, so it has to be a named local variable: a
// temporary would end with its own statement and cover nothing after it.
OdNobodyToAsk::OdNobodyToAsk() { ++nobodyToAsk; }

// Runs on early returns and exceptions as well, so the count goes back down on those ways out of
// the scope too. Each decrement must match one increment from the constructor.
OdNobodyToAsk::~OdNobodyToAsk() { --nobodyToAsk; }

// Shows text that is ready to read, with its placeholders already filled; the number only picks
// the icon, and flags choose the buttons. The result is one of wxWidgets' button values, such as
// wxYES, wxNO, wxCANCEL or wxOK, in both the shown and the unattended case, so callers need no
// separate path for the latter.
int OdMessageBoxText(int id, const wxString& text, long flags)
{
    // Tested before any window is made, so a run with nobody at the screen cannot stop at a modal
    // box waiting for a click.
    if (nobodyToAsk > 0) {
        // The text is an argument and not the format, so a percent sign in a file name is printed
        // as it is. The UTF-8 buffer is a temporary that lasts until the end of this statement,
        // which is long enough for the call.
        std::fprintf(stderr, "%s\n", text.utf8_str().data());
        // Picks the answer that agrees to least among the buttons offered. Cancel is tested first:
        // wxYES_NO | wxCANCEL gives wxCANCEL, wxYES_NO alone gives wxNO, and wxOK alone gives
        // wxOK. The order matters for a question like 215, where No discards the unsaved text and
        // Cancel keeps it for later. wxYES is not returned here, so nothing that needs a yes goes
        // ahead unattended.
        return (flags & wxCANCEL) ? wxCANCEL : (flags & wxYES_NO) ? wxNO : wxOK;
    }
    // The title is message 85 for every box. The icon bits from the table are combined with the
    // caller's buttons: for 110 with wxOK the style is 512 | wxOK | wxCENTRE. The caller should
    // leave icon flags out, as they would be added to the table's own.
    return wxMessageBox(text, OdMsg(85), OdMsgStyle(id) | flags | wxCENTRE, messageParent);
}

// Returns what the user typed. wxGetTextFromUser gives an empty string both for Cancel and for an
// empty entry, so the caller has to treat empty as "no name given". The text is not checked here;
// rules such as the ban on "/" in message 206 are left to the caller.
wxString OdTextPrompt(int /*id*/)
{
    // The prompt is always the image-name question; callers pass its identifier for clarity.
    return wxGetTextFromUser(OdMsg(95), OdMsg(85), wxString(), nullptr, wxDefaultCoord, wxDefaultCoord, true);
}

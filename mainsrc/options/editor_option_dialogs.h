#pragma once
// Builders of the editor's option dialogs for a host application: local and global
// options with the syntax-highlighting choice, HTML export options, the
// pseudo-macro list, the arbitrary-indent text and the choice offered when a file
// changed on disk; and the message boxes that show a path.
#include <cstdint>
#include <string>

#include "tvision/ttypes.h"

class TDialog;
struct LocalOptionsRecord;

enum : ushort {
    hcLocalOptions = 0x2AE, // also the syntax-highlighting choice
    hcGlobalOptions = 0x2B4,
    hcExportOptions = 0x2540,
    hcPseudoMacros = 0x2DC,
    hcArbitraryIndent = 0x2E3,
    hcSolveCollision = 0x2557,
    // The "Syntax HL Options" button: runs the syntax-highlighting choice.
    cmSyntaxHLOptions = 0x2219,
};

// The syntax-highlighting choice over the kind, language list and position of the
// record given to the last local-options dialog built; they are written back
// unless the choice is cancelled. Answers 0.
int SyntaxHighlightingDialog();

// The data of both option dialogs is laid out as GlobalOptionsRecord: the option
// bits, tab size, indent size, wrap column and column markers as texts. For the
// local options that is the record from its options field on.
TDialog *BuildLocalOptionsDialog(LocalOptionsRecord *syntaxRecord);
// Ends with cmYes for "To all".
TDialog *BuildGlobalOptionsDialog();

// Data: the option bits and the colour choice, 32 bits each.
struct ExportOptionsRecord {
    uint32_t options;
    uint32_t colors;
};
TDialog *BuildExportOptionsDialog();
// Data: a TStringableListBoxRec.
TDialog *BuildPseudoMacrosDialog();
// Data: the indentation text, maxLen bytes.
TDialog *BuildArbitraryIndentDialog(int maxLen);
// Ends with cmOK to load the file from disk, cmCancel to abort and, when
// differences can be shown, cmYes to load and show them or cmNo to only show them.
TDialog *BuildSolveCollisionDialog(bool withDifferences);

// Paths longer than this are shown as "~" and their last characters (whole ones: at
// most this many bytes).
constexpr int longestShownPath = 90;
// The path as a message shows it.
std::string ShortenedPath(const char *path);
// A message box of the options whose text is the format with its first "%s"
// replaced by the (shortened) path and "%%" by "%"; answers the box's command.
ushort MessageBoxWithPath(ushort options, const char *format, const char *path);
void ShowDataSavedMessage(const char *path);

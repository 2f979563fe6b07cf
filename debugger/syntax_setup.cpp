/*
 * Builds the state that syntax highlighting needs. The language list is loaded from the data file,
 * or from built-in text when that fails. New reserved-word collections are made for the C/C++ and
 * Pascal highlighters, and the keyword tables are rebuilt from them. The new list and the item
 * stack it refers to are first built in locals and only then moved into file-level holders, which
 * frees the previous set. Each call copies the word arrays into new heap strings, so the static
 * arrays are never handed to a collection.
 */
#include "debugger/syntax_setup.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "debugsupport/heap_string.h"
#include "dialogs/item_stack.h"
#include "dialogs/sos_collections.h"
#include "mainsrc/syntax/builtin_keywords.h"
#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "platform/data_files.h"

namespace {

// Stored exactly as written, with no change of case.
const char *const cWords[] = {
    "@class", "@compatibility_alias", "@defs", "@encode", "@end", "@implementation", "@interface", "@private",
    "@protected", "@protocol", "@public", "@selector", "__alignof", "__alignof__", "__asm", "__asm__",
    "__attribute", "__attribute__", "__complex", "__complex__", "__const", "__const__", "__extension__",
    "__imag", "__imag__", "__inline", "__inline__", "__iterator", "__iterator__", "__label__", "__null",
    "__real", "__real__", "__restrict", "__restrict__", "__signature__", "__signed", "__signed__", "__sigof__",
    "__typeof", "__typeof__", "__volatile", "__volatile__", "__wchar_t", "and", "and_eq", "asm", "auto",
    "bitand", "bitor", "bool", "break", "bycopy", "byref", "case", "catch", "char", "class", "compl", "const",
    "const_cast", "continue", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
    "export", "extern", "false", "float", "for", "friend", "goto", "id", "if", "in", "inline", "inout", "int",
    "long", "mutable", "namespace", "new", "not", "not_eq", "oneway", "operator", "or", "or_eq", "out",
    "private", "protected", "public", "register", "reinterpret_cast", "restrict", "return", "short",
    "signature", "signed", "sigof", "sizeof", "static", "static_cast", "struct", "switch", "template", "this",
    "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "union", "unsigned", "using", "virtual",
    "void", "volatile", "while", "xor", "xor_eq",
};

// Written capitalised here, but copied in lower case by collectionOf(pascalWords, true).
const char *const pascalWords[] = {
    "Absolute", "Abstract", "All", "And", "And_then", "Array", "Asm", "Asmname", "Attribute", "Begin",
    "Bindable", "Case", "Class", "Const", "Constructor", "Destructor", "Div", "Do", "Downto", "Else", "End",
    "Export", "Exports", "External", "File", "For", "Forward", "Function", "Goto", "If", "Implementation",
    "Import", "In", "Inherited", "Inline", "Interface", "Interrupt", "Is", "Label", "Library", "Mod", "Module",
    "Nil", "Not", "Object", "Of", "Only", "Operator", "Or", "Or_else", "Otherwise", "Packed", "Pow", "Private",
    "Procedure", "Program", "Property", "Protected", "Public", "Published", "Qualified", "Record", "Repeat",
    "Resident", "Restricted", "Segment", "Set", "Shl", "Shr", "Static", "Then", "To", "Type", "Unit", "Until",
    "Uses", "Value", "Var", "View", "Virtual", "Volatile", "While", "With", "Xor", "Ansichar", "Bindingtype",
    "Boolean", "Byte", "Bytebool", "Bytecard", "Byteint", "Cardinal", "Char", "Comp", "Complex", "Cstring",
    "Double", "Extended", "Integer", "Longbool", "Longcard", "Longestbool", "Longestcard", "Longestint",
    "Longestreal", "Longestword", "Longint", "Longreal", "Longword", "Medbool", "Medcard", "Medint", "Medreal",
    "Medword", "Pansichar", "Pchar", "Pointer", "Ptrcard", "Ptrdifftype", "Ptrint", "Ptrword", "Real",
    "Shortbool", "Shortcard", "Shortint", "Shortreal", "Shortword", "Single", "Sizetype", "Smallint", "String",
    "Text", "Timestamp", "Void", "Word", "Wordbool",
};

// Makes a heap copy of strlen+1 characters and lowers it in place when asked; the collection is
// given that copy.
char *copyWord(const char *word, bool lowerCase)
{
    char *copy = new char[std::strlen(word) + 1];
    std::strcpy(copy, word);
    if (lowerCase)
        StringToLower(copy);
    return copy;
}

template <size_t N>
TNoCaseStringCollection *collectionOf(const char *const (&words)[N], bool lowerCase)
{
    // Each word is inserted as its own copy, in the order of the array.
    auto *collection = new TNoCaseStringCollection(15, 16);
    for (const char *word : words)
        collection->insert(copyWord(word, lowerCase));
    return collection;
}

// Lets a unique_ptr release TVision objects through TObject::destroy and not through a plain
// delete.
struct DestroyObject {
    void operator()(TObject *object) const { TObject::destroy(object); }
};

// The language list and the stack its collection refers to; a new set-up replaces them.
std::unique_ptr<TItemStack> languageStack;
// Declared after languageStack, so at exit the list is destroyed before the stack it refers to.
std::unique_ptr<TNoCaseSOSStringCollection, DestroyObject> languageList;

// The old collection is destroyed before the new one takes its place in the shared pointer.
void replaceReservedWords(TNoCaseStringCollection *&words, TNoCaseStringCollection *replacement)
{
    TObject::destroy(words);
    words = replacement;
}

} // namespace

void SetupSyntaxHighlighting()
{
    // The stack has to exist first, because the collection is built with a pointer to it.
    auto stack = std::make_unique<TItemStack>();
    std::unique_ptr<TNoCaseSOSStringCollection, DestroyObject> languages(
        new TNoCaseSOSStringCollection(5, 5, stack.get()));
    // Any result other than shlLoaded, whether the file is missing or defines nothing, falls back
    // to the built-in definitions.
    if (loadSyntaxDefinitions(FindDataFile("syntaxhl.shl"), *languages) != shlLoaded) {
        // The built-in definitions are read from memory: no file is ever written.
        loadSyntaxDefinitionsFromText(defaultSyntaxDefinitionText, "", *languages);
    }
    // The screen is not up yet: what the option file could not use goes where the
    // other start-up messages go.
    for (const std::string &refusal : defaultOptionsRefusals())
        std::fprintf(stderr, "pelix: deflopts.txt: %s\n", refusal.c_str());
    // The list is replaced first, so the old list is destroyed while the old stack it points into
    // still exists; only then is the stack replaced.
    languageList = std::move(languages);
    languageStack = std::move(stack);
    // C words keep their case; the Pascal words are lowered as they are copied.
    replaceReservedWords(cReservedWords, collectionOf(cWords, false));
    replaceReservedWords(pascalReservedWords, collectionOf(pascalWords, true));
    // Runs after both collections are replaced, so the tables are built from the new words.
    rebuildKeywordTables();
}

#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Editor variables: named texts kept between runs (settings without a dialog of
// their own, "don't show again" flags, and ORL_SHL.<extension>, which names the
// syntax of files with that extension). GetEditorVariable falls back to the
// process environment, so every variable can also be set there.

struct EditorVariable {
    std::string name;
    std::optional<std::string> value;
};

// The store: a plain list, searched in order, first match wins (names compared
// with case).
const std::vector<EditorVariable> &editorVariables();

// The header of the "orlenvir.dat" file.
constexpr std::size_t editorVariablesHeaderLength = 25;
extern const char editorVariablesHeader[editorVariablesHeaderLength];

// Names and values read from the file must fit a buffer of this size with their
// NUL; longer records are skipped.
constexpr std::size_t editorVariableBufferSize = 512;

void AddEditorVariable(const char *name, const char *value);
void StoreEditorVariable(const char *name, const char *value);
// The first stored value of that name, else the environment's, else the default.
// The text belongs to the store or the environment.
const char *GetEditorVariable(const char *name, const char *defaultValue);
// Integers are texts with automatic base ("0x10", "010", "10").
int GetEditorVariableInt(const char *name, int defaultValue);
int GetCreateDstFlags();
int TestEditorVariableBits(const char *name, int mask, int defaultValue);
void StoreEditorVariableInt(const char *name, int value);
int StoreEditorVariableBits(const char *name, int bits);
int ClearEditorVariableBits(const char *name, int bits);
void FreeEditorVariables();

// "orlenvir.dat", found by the data-file lookup.
void SaveEditorVariables();
void LoadEditorVariables();
// The same with an explicit file.
void SaveEditorVariables(const char *path);
void LoadEditorVariables(const char *path);

enum class LengthStringResult { read, tooLong, endOfFile };
// Reads one u16-length-prefixed text into a buffer of editorVariableBufferSize
// bytes and terminates it. A text that does not fit is skipped over in the file
// and leaves the buffer empty.
LengthStringResult ReadLengthString(char *buffer, std::FILE *file);
// Writes the record of one variable (its current value) when it has a non-empty
// value.
void WriteEditorVariable(const char *name, std::FILE *file);

// Copies at most size - 1 characters and terminates; returns the position of the
// NUL in the destination. With size 0 only the NUL is written.
char *StringCopyLimited(char *destination, const char *source, std::size_t size);

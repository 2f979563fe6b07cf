#pragma once
// Reading and writing the debugged program's memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What could be read of a block of memory: bytes[i] is the byte at address + i when
// readable[i] is set, else 0.
struct MemoryPieces {
    uint64_t address = 0;
    std::vector<unsigned char> bytes;
    std::vector<bool> readable;
};

// Reads length bytes at address into buffer; 0 when every byte was read, else nonzero
// (the buffer's contents are then undefined).
int ReadTargetMemory(uint64_t address, unsigned char *buffer, size_t length);
// Reads whatever can be read of length bytes at address: one query to gdb, and where
// that leaves more than a page unread, one for the program's mappings and one round
// trip for the mapped parts of what is left.
MemoryPieces ReadReadableMemory(uint64_t address, size_t length);
// Reads whatever can be read of length bytes at the address `addressExpression` gives
// (a pointer or a number, as gdb's x command takes it). One query while any byte can be
// read, else a second one finds the address; none when the expression gives no address
// (gdb's message is then shown as a command's).
std::optional<MemoryPieces> ReadMemoryAt(const std::string &addressExpression, size_t length);
// The address `addressExpression` gives; false when it gives none (gdb's message is
// then shown as a command's).
bool EvaluateAddressValue(const std::string &addressExpression, uint64_t &address);
// Writes length bytes from buffer at address; 0 on success, else nonzero with gdb's
// reason in `failure` when one is given.
int WriteTargetMemory(uint64_t address, const unsigned char *buffer, size_t length, std::string *failure = nullptr);

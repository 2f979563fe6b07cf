#pragma once
// Reading and writing the debugged program's memory.

#include <cstddef>
#include <cstdint>

// Reads length bytes at address into buffer; 0 when every byte was read, else nonzero
// (the buffer's contents are then undefined).
int ReadTargetMemory(uint64_t address, unsigned char *buffer, size_t length);
// Writes length bytes from buffer at address; 0 on success, else nonzero.
int WriteTargetMemory(uint64_t address, const unsigned char *buffer, size_t length);

#pragma once
// A session file is acted on: its watches and conditions are evaluated in the program.
// It is read at start only when no one but the user running PELIX (or root) can have
// written it, as shells and editors judge their start-up files.
#include <string>

// Why the file may not be read: an empty text when it may, and also when it does not
// exist (there is nothing to read then). Every symbolic link on the way must belong to
// the user or root and lie in a directory as safe as the file's (a link another user
// owns is refused, whatever it leads to). The file (links followed) must belong
// to the user or root and be writable by no one else: not by others, and by its group
// only when that is the owner's private group (named after the owner, with no other
// member); the directory
// it is in (and the one its link leads to) must belong to the user or root and be
// writable by no one else, unless only owners may remove and rename files there (the
// sticky bit, as in /tmp).
std::string SessionFileDistrust(const std::string &name);

// Reads one view from the file named first and writes it to the file named second.
// It names no view class but TView, so it reads only what the library registers for
// every program that links views. Exit status 1: the view could not be read.
#include <cstdio>

#include "tvision/pstream.h"
#include "tvision/view.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: view_stream_copy FROM TO\n");
        return 2;
    }
    fpstream in(argv[1], std::ios::in);
    bool built = false;
    TStreamable *object = in.readObjectPointer(&built);
    auto *view = dynamic_cast<TView *>(object);
    if (in.fail() || view == nullptr) {
        std::fprintf(stderr, "view_stream_copy: cannot read a view from %s\n", argv[1]);
        return 1;
    }
    fpstream out(argv[2], std::ios::out | std::ios::trunc);
    out << object;
    out.close();
    TObject::destroy(view);
    return out.fail() ? 1 : 0;
}

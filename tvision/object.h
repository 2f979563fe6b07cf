#pragma once
// The root of the library's class tree.
#include "tvision/ttypes.h"

class TObject {
public:
    virtual ~TObject() = default;
    // Releases what the object holds before it is deleted (views unlink themselves).
    virtual void shutDown() {}
    // Calls shutDown, then deletes the object; null is allowed.
    static void destroy(TObject *object)
    {
        if (object) {
            object->shutDown();
            delete object;
        }
    }
};

#include "app/app_main.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // A batch allocates and frees the same large buffers for every form (the PDF page, barcode
    // encoding); kept for reuse, they are not handed back to the system and faulted in again each time.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return zorvex::appMain(argc, argv);
}

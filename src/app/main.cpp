#include "app/app_main.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // A batch allocates and frees the same large buffers for every form (the PDF page and its
    // compression, barcode encoding); kept for reuse, they are not mapped, zeroed and handed back
    // to the system again for each form, which took most of a batch's time.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return zorvex::appMain(argc, argv);
}

/* Prints every top-level window that is mapped, unmapped or renamed on the X display, one line
 * each: "<seconds since the epoch> <map|unmap|name> <window id> <title>". The window benchmark
 * reads it to see when a window came and went; polling with xdotool (whose --sync looks every
 * half second) misses a window that lives a few milliseconds.
 * First line: "ready", once it is listening. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

enum { MaxWindows = 512, MaxTitle = 256 };

static struct {
    Window id;
    char title[MaxTitle];
} known[MaxWindows];
static int knownCount;

static int ignoreErrors(Display* display, XErrorEvent* error)
{
    /* A window may be gone by the time its title is asked for. */
    (void)display;
    (void)error;
    return 0;
}

static char* titleSlot(Window id)
{
    for (int i = 0; i < knownCount; ++i) {
        if (known[i].id == id)
            return known[i].title;
    }
    int slot = knownCount < MaxWindows ? knownCount++ : (int)(id % MaxWindows);
    known[slot].id = id;
    known[slot].title[0] = '\0';
    return known[slot].title;
}

static void readTitle(Display* display, Window id, Atom netName, Atom utf8)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    char* slot = titleSlot(id);
    if (XGetWindowProperty(display, id, netName, 0, MaxTitle / 4, False, utf8, &type, &format, &count, &after,
                           &value) == Success && value && count > 0) {
        snprintf(slot, MaxTitle, "%s", (const char*)value);
    } else {
        XTextProperty text;
        if (XGetWMName(display, id, &text) && text.value) {
            snprintf(slot, MaxTitle, "%s", (const char*)text.value);
            XFree(text.value);
        }
    }
    if (value)
        XFree(value);
}

static void report(const char* what, Window id)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    printf("%lld.%06ld %s 0x%lx %s\n", (long long)now.tv_sec, now.tv_nsec / 1000, what, id, titleSlot(id));
    fflush(stdout);
}

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_events: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            break;
        case MapNotify:
            readTitle(display, event.xmap.window, netName, utf8);
            report("map", event.xmap.window);
            break;
        case UnmapNotify:
            report("unmap", event.xunmap.window);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == netName || event.xproperty.atom == XA_WM_NAME) {
                readTitle(display, event.xproperty.window, netName, utf8);
                report("name", event.xproperty.window);
            }
            break;
        default:
            break;
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a window leaves its window manager unanswered, measured from outside through
// the X server: a _NET_WM_PING every 10 milliseconds, as a window manager sends one, and
// the time until the window sends it back to the root window. While it runs it stands in
// for the window manager (there is none on the test's X server) and grants every request.
//
// Usage: bench_xping WINDOW_ID
// Prints "ready" once the window has answered a first ping. When its standard input ends,
// prints "LONGEST_MS PINGS": the longest time a ping went unanswered (one still waiting
// counts up to that moment) and how many were answered. A line on its standard input starts
// the measure anew from that moment: what came before it is not counted.

#include <xcb/xcb.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int pingEveryMs = 10;

double nowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

struct Prober {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_window_t root = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;
    uint32_t serial = 0;
    double sentAt = 0;
    bool waiting = false;
    double longest = 0;
    long answered = 0;

    void send()
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols;
        event.data.data32[0] = ping;
        event.data.data32[1] = ++serial;
        event.data.data32[2] = window;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
        sentAt = nowMs();
        waiting = true;
    }

    // The requests a window manager receives are granted as they are made.
    void grant(const xcb_generic_event_t* event)
    {
        if ((event->response_type & 0x7f) == XCB_MAP_REQUEST) {
            xcb_map_window(connection, reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
        } else if ((event->response_type & 0x7f) == XCB_CONFIGURE_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_configure_request_event_t*>(event);
            uint32_t values[7];
            int count = 0;
            const uint16_t fields[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                                       XCB_CONFIG_WINDOW_HEIGHT, XCB_CONFIG_WINDOW_BORDER_WIDTH,
                                       XCB_CONFIG_WINDOW_SIBLING, XCB_CONFIG_WINDOW_STACK_MODE};
            const uint32_t given[] = {uint32_t(request->x), uint32_t(request->y), request->width, request->height,
                                      request->border_width, request->sibling, request->stack_mode};
            for (int i = 0; i < 7; ++i)
                if (request->value_mask & fields[i])
                    values[count++] = given[i];
            xcb_configure_window(connection, request->window, request->value_mask, values);
        }
        xcb_flush(connection);
    }

    // True when the answer to the ping on its way came.
    bool readEvents()
    {
        bool gotAnswer = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            grant(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->window == root && message->type == protocols && message->data.data32[0] == ping
                    && message->data.data32[1] == serial && waiting) {
                    longest = std::max(longest, nowMs() - sentAt);
                    ++answered;
                    waiting = false;
                    gotAnswer = true;
                }
            }
            std::free(event);
        }
        return gotAnswer;
    }

    // A ping on its way counts from now on.
    void restart()
    {
        longest = 0;
        sentAt = std::max(sentAt, nowMs());
    }

    double longestSoFar() const { return waiting ? std::max(longest, nowMs() - sentAt) : longest; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_xping WINDOW_ID\n");
        return 2;
    }
    Prober prober;
    int screenNumber = 0;
    prober.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(prober.connection))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(prober.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    prober.root = screens.data->root;
    prober.window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    prober.protocols = atom(prober.connection, "WM_PROTOCOLS");
    prober.ping = atom(prober.connection, "_NET_WM_PING");
    // The answer goes to the root window, to the window manager: that is who watches it with
    // redirection. The requests that then come here instead of the server are granted.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(prober.connection, prober.root, XCB_CW_EVENT_MASK, &mask);
    prober.send();

    bool ready = false;
    pollfd watched[2] = {{xcb_get_file_descriptor(prober.connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        const int waitMs = prober.waiting ? 100 : std::max(0, int(prober.sentAt + pingEveryMs - nowMs()));
        poll(watched, 2, waitMs);
        if (watched[1].revents) {
            char buffer[64];
            const ssize_t size = read(STDIN_FILENO, buffer, sizeof buffer);
            if (size <= 0)
                break;
            if (std::memchr(buffer, '\n', size_t(size)))
                prober.restart();
        }
        if (prober.readEvents() && !ready) {
            ready = true;
            // The first answer only says the window is there.
            prober.longest = 0;
            std::printf("ready\n");
            std::fflush(stdout);
        }
        if (xcb_connection_has_error(prober.connection))
            return 1;
        if (!prober.waiting && nowMs() >= prober.sentAt + pingEveryMs)
            prober.send();
    }
    std::printf("%.1f %ld\n", prober.longestSoFar(), prober.answered);
    xcb_disconnect(prober.connection);
    return 0;
}

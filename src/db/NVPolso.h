#pragma once

#include <chrono>

// The pulse of the window's thread: how long ago its event loop last
// turned. The heartbeat (NVBattito) keeps the program's sessions alive only
// while the window lives, so a window that hangs while the process goes on
// (a write to a folder that stalls, a wait that never ends) gives up the
// till and its sections as a frozen workstation does: its sessions fall
// silent once the loop has stood still for `secondiFermo`, and the server
// ends them NVConnessione::secondiInattivita later.
//
// The bound is above the actions the program runs in that thread while it
// holds the till or a section: a statement waits at most
// NVConnessione::secondiRisposta, and the longer waits (the boxes and
// dialogs, every step of a backup, whose calls on folders run apart, and a
// printout, page by page) turn the loop.
// A longer action that holds neither (the conversion of an earlier database
// at start-up, a warehouse listing over a very slow link) only lets its idle
// connections go, and the program opens new ones at its next statement.
class NVPolso
{
public:
    using Orologio = std::chrono::steady_clock;

    static constexpr int secondiFermo = 60;

    // From now on the calling thread's event loop is followed: a timer of
    // that thread marks a turn every second. Called once by the window's
    // thread, once its application object exists; the timer lives as long
    // as that object.
    static void segui();
    // How long the followed loop has not turned: zero while none is
    // followed (a program or a test without the main window).
    static Orologio::duration fermo();
    // The followed loop turned within `secondiFermo`, or none is followed.
    static bool isVivo();
};

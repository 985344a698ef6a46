#!/usr/bin/python3
"""A stand-in for the desktop's screen saver on a private session bus, for the session tests.

Serves org.freedesktop.ScreenSaver Inhibit/UnInhibit at /org/freedesktop/ScreenSaver and prints
one line per call ("Inhibit <cookie> <application>", "UnInhibit <cookie>"). A line "lock" or
"unlock" on standard input sends the ActiveChanged signal. Prints "ready" once it owns the name.
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.ScreenSaver"
PATH = "/org/freedesktop/ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.last_cookie = 40

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.last_cookie += 1
        print(f"Inhibit {self.last_cookie} {application}", flush=True)
        return self.last_cookie

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def UnInhibit(self, cookie):
        print(f"UnInhibit {cookie}", flush=True)

    @dbus.service.signal(INTERFACE, signature="b")
    def ActiveChanged(self, active):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    name = dbus.service.BusName(INTERFACE, bus)
    screen_saver = ScreenSaver(bus)
    loop = GLib.MainLoop()

    def on_command(channel, _condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        command = line.strip()
        if command in ("lock", "unlock"):
            screen_saver.ActiveChanged(command == "lock")
            print(f"sent {command}", flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_command)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()

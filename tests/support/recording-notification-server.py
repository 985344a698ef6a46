#!/usr/bin/python3
"""A desktop notification service for tests, on the session bus that DBUS_SESSION_BUS_ADDRESS
names: owns org.freedesktop.Notifications, writes one JSON object per line to stdout for each
call it receives ({"event": "ready"} once it owns the name), and plays the user on commands read
from stdin, one JSON object per line: {"invoke": id, "action": "default"} emits ActionInvoked
and then NotificationClosed (reason 2). It ends when stdin closes. With --body-markup it announces the capability "body-markup"."""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
DISMISSED_BY_USER = 2
CLOSED_BY_CALL = 3


def emit(record):
    sys.stdout.write(json.dumps(record) + "\n")
    sys.stdout.flush()


def plain(value):
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, (dbus.Array, list)):
        return [plain(item) for item in value]
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(key): plain(item) for key, item in value.items()}
    return str(value)


class RecordingServer(dbus.service.Object):
    def __init__(self, bus, capabilities):
        super().__init__(bus, PATH)
        self.next_id = 1
        self.capabilities = capabilities

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        notification_id = int(replaces_id)
        if notification_id == 0:
            notification_id = self.next_id
            self.next_id += 1
        emit({"event": "notify", "id": notification_id, "app_name": str(app_name), "summary": str(summary),
              "body": str(body), "actions": plain(actions), "hints": plain(hints), "timeout": int(timeout)})
        return dbus.UInt32(notification_id)

    @dbus.service.method(INTERFACE, in_signature="u")
    def CloseNotification(self, notification_id):
        emit({"event": "close", "id": int(notification_id)})
        self.NotificationClosed(notification_id, CLOSED_BY_CALL)

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return self.capabilities

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("recording-notification-server", "sonarium-tests", "1.0", "1.2")

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # A server of an earlier test may still be leaving: take the name over from it.
    flags = dbus.bus.NAME_FLAG_DO_NOT_QUEUE | dbus.bus.NAME_FLAG_REPLACE_EXISTING | dbus.bus.NAME_FLAG_ALLOW_REPLACEMENT
    if bus.request_name(INTERFACE, flags) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        emit({"event": "error", "message": "the notification service name is taken"})
        return 1
    capabilities = ["actions", "body", "sound"]
    if "--body-markup" in sys.argv[1:]:
        capabilities.append("body-markup")
    server = RecordingServer(bus, capabilities)
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        command = json.loads(line)
        if "invoke" in command:
            notification_id = dbus.UInt32(command["invoke"])
            server.ActionInvoked(notification_id, command.get("action", "default"))
            server.NotificationClosed(notification_id, DISMISSED_BY_USER)
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
    emit({"event": "ready"})
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())

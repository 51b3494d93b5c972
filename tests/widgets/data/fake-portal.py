#!/usr/bin/python3
"""The tests' own desktop portal: org.freedesktop.portal.Settings with the appearance group's
color-scheme. Starts with the value given as argument; each number read from standard input becomes
the new value and is announced by SettingChanged ("KEY NUMBER" announces another key of the group). Prints "ready" once it owns its name."""
import os
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.portal.Settings">
<method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
<arg type="v" direction="out"/></method>
<signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
</interface></node>"""
PATH = "/org/freedesktop/portal/desktop"
value = int(sys.argv[1])
connection = None


def on_call(conn, sender, path, interface, method, params, invocation):
    group, key = params.unpack()
    if (group, key) != ("org.freedesktop.appearance", "color-scheme"):
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")
        return
    # Wrapped twice, as the portals of Debian 12 answer.
    invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", GLib.Variant("u", value)),)))


def on_bus(conn, name):
    global connection
    connection = conn
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    conn.register_object(PATH, info, on_call, None, None)


def on_name(conn, name):
    print("ready", flush=True)


pending = b""


def on_input(channel, condition):
    # Read from the descriptor itself: Python's buffered stdin would hold back a second line.
    global value, pending
    data = os.read(sys.stdin.fileno(), 4096)
    if not data:
        loop.quit()
        return False
    pending += data
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        key, _, number = line.decode().strip().rpartition(" ")
        key = key or "color-scheme"
        if key == "color-scheme":
            value = int(number)
        connection.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                               GLib.Variant("(ssv)", ("org.freedesktop.appearance", key,
                                                      GLib.Variant("u", int(number)))))
    return True


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda *a: loop.quit())
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, on_input)
loop = GLib.MainLoop()
loop.run()

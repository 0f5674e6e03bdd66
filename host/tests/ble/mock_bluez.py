#!/usr/bin/python3
"""A stand-in for BlueZ (org.bluez) on the bus named by DBUS_SYSTEM_BUS_ADDRESS.

The test drives it over standard input, one JSON object per line, and reads
one JSON line per command back ({"ok": true, ...} or {"ok": false, "error"}),
mixed with event lines ({"event": ...}). It prints {"ready": true} once it
owns the name.

Commands ("op"):
  adapter     id ("hci0"), powered (true), refuse (false: discovery is not
              authorized)
  device      adapter, address, name, uuids, manufacturerData ({"76": [bytes]}),
              serviceData ({uuid: [bytes]}), known (false: the device object
              exists before any discovery, without RSSI), advertising (true:
              seen by a discovery), connect ("ok" | "fail" | "drop": connects, then
              drops the link before its services are resolved), write ("ok" |
              "fail"), characteristics ([uuid]: one GATT service holding them)
  disconnect  address: the device drops the connection
  remove      address: the device object goes away
  state       answers discovering, filter and the connected addresses
Events: {"event": "write", "address", "characteristic", "value": [bytes]},
        {"event": "discovery", "adapter", "filter"} when discovery starts.
"""

import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

OBJECT_MANAGER = "org.freedesktop.DBus.ObjectManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
ADAPTER = "org.bluez.Adapter1"
DEVICE = "org.bluez.Device1"
GATT_SERVICE = "org.bluez.GattService1"
CHARACTERISTIC = "org.bluez.GattCharacteristic1"


def emit(line):
    sys.stdout.write(json.dumps(line) + "\n")
    sys.stdout.flush()


class Failed(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.Failed"


class NotReady(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.NotReady"


class NotAuthorized(dbus.DBusException):
    _dbus_error_name = "org.bluez.Error.NotAuthorized"


def byte_array(values):
    return dbus.Array([dbus.Byte(v) for v in values], signature="y")


class Root(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/")
        self.objects = {}

    def add(self, obj):
        self.objects[obj.path] = obj
        self.InterfacesAdded(obj.path, obj.interfaces())

    def remove(self, obj):
        del self.objects[obj.path]
        obj.remove_from_connection()
        self.InterfacesRemoved(obj.path, dbus.Array(obj.props.keys(), signature="s"))

    @dbus.service.method(OBJECT_MANAGER, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return {path: obj.interfaces() for path, obj in self.objects.items()}

    @dbus.service.signal(OBJECT_MANAGER, signature="oa{sa{sv}}")
    def InterfacesAdded(self, path, interfaces):
        pass

    @dbus.service.signal(OBJECT_MANAGER, signature="oas")
    def InterfacesRemoved(self, path, interfaces):
        pass


class Node(dbus.service.Object):
    """An object with properties per interface."""

    def __init__(self, bus, path, props):
        self.path = path
        self.props = props
        super().__init__(bus, path)

    def interfaces(self):
        return dbus.Dictionary(
            {name: dbus.Dictionary(values, signature="sv") for name, values in self.props.items()}, signature="sa{sv}"
        )

    def update(self, interface, **changes):
        self.props[interface].update(changes)
        self.PropertiesChanged(interface, dbus.Dictionary(changes, signature="sv"), dbus.Array([], signature="s"))

    def drop(self, interface, name):
        if self.props[interface].pop(name, None) is not None:
            self.PropertiesChanged(interface, dbus.Dictionary({}, signature="sv"), dbus.Array([name], signature="s"))

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props[interface][name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props[interface]

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Adapter(Node):
    def __init__(self, mock, bus, path, powered, refuse):
        super().__init__(
            bus,
            path,
            {ADAPTER: {"Address": "00:00:00:00:00:01", "Powered": dbus.Boolean(powered), "Discovering": dbus.Boolean(False)}},
        )
        self.mock = mock
        self.refuse = refuse
        self.filter = {}

    @dbus.service.method(ADAPTER, in_signature="a{sv}")
    def SetDiscoveryFilter(self, filter):
        if self.refuse:
            raise NotAuthorized("Operation Not Authorized")
        self.filter = {str(k): (list(map(str, v)) if isinstance(v, dbus.Array) else str(v)) for k, v in filter.items()}

    @dbus.service.method(ADAPTER)
    def StartDiscovery(self):
        if not self.props[ADAPTER]["Powered"]:
            raise NotReady("Resource Not Ready")
        self.update(ADAPTER, Discovering=dbus.Boolean(True))
        emit({"event": "discovery", "adapter": self.path, "filter": self.filter})
        for device in list(self.mock.devices.values()):
            if device.adapter is self and device.spec.get("advertising", True):
                device.advertise()

    @dbus.service.method(ADAPTER)
    def StopDiscovery(self):
        if not self.props[ADAPTER]["Discovering"]:
            raise Failed("No discovery started")
        self.update(ADAPTER, Discovering=dbus.Boolean(False))
        for device in self.mock.devices.values():
            if device.adapter is self and device.path in self.mock.root.objects:
                device.drop(DEVICE, "RSSI")


class Characteristic(Node):
    def __init__(self, bus, path, service, uuid, device):
        super().__init__(
            bus,
            path,
            {
                CHARACTERISTIC: {
                    "UUID": uuid,
                    "Service": dbus.ObjectPath(service),
                    "Value": byte_array([]),
                    "Flags": dbus.Array(["read", "write", "notify"], signature="s"),
                }
            },
        )
        self.device = device
        self.uuid = uuid

    @dbus.service.method(CHARACTERISTIC, in_signature="aya{sv}")
    def WriteValue(self, value, options):
        if not self.device.props[DEVICE]["Connected"]:
            raise Failed("Not connected")
        if self.device.spec.get("write", "ok") == "fail":
            raise Failed("Operation failed with ATT error: 0x03")
        data = [int(b) for b in value]
        self.props[CHARACTERISTIC]["Value"] = byte_array(data)
        emit({"event": "write", "address": self.device.address, "characteristic": self.uuid, "value": data})

    @dbus.service.method(CHARACTERISTIC, in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, options):
        return self.props[CHARACTERISTIC]["Value"]


class Device(Node):
    def __init__(self, mock, bus, adapter, spec):
        self.mock = mock
        self.adapter = adapter
        self.spec = spec
        self.address = spec["address"]
        path = adapter.path + "/dev_" + self.address.replace(":", "_")
        props = {
            "Address": self.address,
            "Adapter": dbus.ObjectPath(adapter.path),
            "Connected": dbus.Boolean(False),
            "ServicesResolved": dbus.Boolean(False),
            "UUIDs": dbus.Array(spec.get("uuids", []), signature="s"),
            "ManufacturerData": dbus.Dictionary(
                {dbus.UInt16(int(k)): byte_array(v) for k, v in spec.get("manufacturerData", {}).items()},
                signature="qv",
            ),
            "ServiceData": dbus.Dictionary(
                {k: byte_array(v) for k, v in spec.get("serviceData", {}).items()}, signature="sv"
            ),
        }
        if "name" in spec:
            props["Name"] = spec["name"]
        super().__init__(bus, path, {DEVICE: props})
        self.gatt = []

    def advertise(self):
        if self.path in self.mock.root.objects:
            self.update(DEVICE, RSSI=dbus.Int16(-50))
        else:
            self.props[DEVICE]["RSSI"] = dbus.Int16(-50)
            self.mock.root.add(self)

    def resolve_services(self):
        service = self.path + "/service0001"
        self.gatt = [Node(self.bus, service, {GATT_SERVICE: {"UUID": "ffffffff-ffff-ffff-ffff-fffffffffff0",
                                                              "Device": dbus.ObjectPath(self.path),
                                                              "Primary": dbus.Boolean(True)}})]
        for i, uuid in enumerate(self.spec.get("characteristics", [])):
            self.gatt.append(Characteristic(self.bus, "%s/char%04x" % (service, i + 2), service, uuid, self))
        for node in self.gatt:
            self.mock.root.add(node)
        self.update(DEVICE, ServicesResolved=dbus.Boolean(True))

    def drop_connection(self):
        for node in reversed(self.gatt):
            self.mock.root.remove(node)
        self.gatt = []
        self.update(DEVICE, ServicesResolved=dbus.Boolean(False), Connected=dbus.Boolean(False))

    @property
    def bus(self):
        return self.mock.bus

    @dbus.service.method(DEVICE)
    def Connect(self):
        if self.spec.get("connect", "ok") == "fail":
            raise Failed("le-connection-abort-by-local")
        if not self.props[DEVICE]["Connected"]:
            self.update(DEVICE, Connected=dbus.Boolean(True))
            then = self.drop_connection if self.spec.get("connect") == "drop" else self.resolve_services
            GLib.idle_add(lambda: then() and False)

    @dbus.service.method(DEVICE)
    def Disconnect(self):
        if self.props[DEVICE]["Connected"]:
            self.drop_connection()


class Mock:
    def __init__(self, bus):
        self.bus = bus
        self.root = Root(bus)
        self.adapters = {}
        self.devices = {}

    def handle(self, command):
        op = command["op"]
        if op == "adapter":
            adapter = Adapter(
                self, self.bus, "/org/bluez/" + command.get("id", "hci0"), command.get("powered", True),
                command.get("refuse", False),
            )
            self.adapters[adapter.path] = adapter
            self.root.add(adapter)
        elif op == "device":
            adapter = self.adapters["/org/bluez/" + command.get("adapter", "hci0")]
            device = Device(self, self.bus, adapter, command)
            self.devices[device.address] = device
            if command.get("known", False):
                self.root.add(device)
        elif op == "disconnect":
            self.devices[command["address"]].drop_connection()
        elif op == "remove":
            device = self.devices.pop(command["address"])
            for node in reversed(device.gatt):
                self.root.remove(node)
            self.root.remove(device)
        elif op == "state":
            return {
                "discovering": [p for p, a in self.adapters.items() if a.props[ADAPTER]["Discovering"]],
                "filters": {p: a.filter for p, a in self.adapters.items()},
                "connected": [a for a, d in self.devices.items() if d.props[DEVICE]["Connected"]],
            }
        else:
            raise ValueError("unknown op " + op)
        return {}


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    mock = Mock(bus)
    name = dbus.service.BusName("org.bluez", bus)
    loop = GLib.MainLoop()

    def on_input(channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        try:
            emit({"ok": True, **mock.handle(json.loads(line))})
        except Exception as error:  # reported to the test, which decides
            emit({"ok": False, "error": str(error)})
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
    emit({"ready": True})
    loop.run()
    del name


if __name__ == "__main__":
    main()

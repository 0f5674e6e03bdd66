import { Users, Wifi, WifiOff } from "lucide-react";
import { useEffect, useState } from "react";
import { useBoxAddress } from "../boxAddress/useBoxAddress";
import { getSocket, getSocketUrl } from "./socketRegistry";

type CardState = { connectedUsers: number; isConnected: boolean; isConnecting: boolean };

const initialState: CardState = { connectedUsers: 0, isConnected: false, isConnecting: true };
const disconnected: CardState = { connectedUsers: 0, isConnected: false, isConnecting: false };

function usersFrom(payload: unknown): number | null {
  const users = (payload as { connectedUsers?: unknown } | null)?.connectedUsers;
  return typeof users === "number" && Number.isInteger(users) && users >= 0 ? users : null;
}

/** Appliance connection state and the number of users online, from the shared socket. */
export function useServerStatus(boxAddress: string): CardState {
  // Kept per address, so a new address starts from the initial state.
  const [held, setHeld] = useState<CardState & { address: string }>({ ...initialState, address: boxAddress });

  useEffect(() => {
    if (!boxAddress) return;
    const update = (change: (s: CardState) => CardState) =>
      setHeld((h) => ({ ...change(h.address === boxAddress ? h : initialState), address: boxAddress }));
    const socket = getSocket(getSocketUrl(boxAddress));
    const handlers = {
      connect: () => update((s) => ({ ...s, isConnected: true, isConnecting: false })),
      disconnect: () => update(() => disconnected),
      connect_error: () => update((s) => ({ ...s, isConnecting: false })),
      server_status: (payload: unknown) => {
        const users = usersFrom(payload);
        if (users !== null) update((s) => ({ ...s, connectedUsers: users }));
      },
      user_connected: () => update((s) => ({ ...s, connectedUsers: s.connectedUsers + 1 })),
      user_disconnected: () => update((s) => ({ ...s, connectedUsers: Math.max(0, s.connectedUsers - 1) })),
    };
    const subscriptions = {
      ...handlers,
      // Users may have come and gone while the connection was down: ask on every (re)connection.
      connect: () => {
        handlers.connect();
        socket.emit("get_server_status");
      },
    };
    for (const [event, handler] of Object.entries(subscriptions)) socket.on(event, handler);
    if (socket.connected) subscriptions.connect();
    return () => {
      for (const [event, handler] of Object.entries(subscriptions)) socket.off(event, handler);
    };
  }, [boxAddress]);

  if (!boxAddress) return disconnected;
  return held.address === boxAddress ? held : initialState;
}

/** The sidebar's appliance status: connection and users online. */
export function ServerStatusCard() {
  const { boxAddress } = useBoxAddress();
  const { connectedUsers, isConnected, isConnecting } = useServerStatus(boxAddress);
  const label = isConnected ? "Connected" : isConnecting ? "Connecting..." : "Disconnected";
  const colour = isConnected ? "text-green-500" : isConnecting ? "text-yellow-500 animate-pulse" : "text-red-500";
  const dot = isConnected ? "bg-green-500" : isConnecting ? "bg-yellow-500 animate-pulse" : "bg-red-500";

  return (
    <section aria-label="Server status" className="w-full space-y-1 border-t border-gray-200 px-3 py-2 text-xs">
      <div className="flex items-center gap-2">
        {isConnected || isConnecting ? <Wifi className={`size-4 ${colour}`} aria-hidden /> : <WifiOff className={`size-4 ${colour}`} aria-hidden />}
        <span data-testid="server-connection">{label}</span>
        <span className={`ml-auto size-2 rounded-full ${dot}`} aria-hidden />
      </div>
      <div className="flex items-center gap-2">
        <Users className="size-4 text-gray-500" aria-hidden />
        <span>Users online</span>
        <span className="ml-auto font-bold" data-testid="users-online">
          {connectedUsers}
        </span>
      </div>
    </section>
  );
}

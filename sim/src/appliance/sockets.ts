import type { Server as HttpServer } from "node:http";
import { Server } from "socket.io";
import { isAllowedOrigin } from "../http.ts";
import type { Pipeline } from "./pipeline.ts";
import type { Control } from "../control.ts";

/** Socket.IO at "/socket.io": connected-user status and the pipeline's "task_update" and "process_update". */
export function attachSockets(http: HttpServer, pipeline: Pipeline, control: Control): Server {
  const io = new Server(http, {
    path: "/socket.io",
    cors: { origin: (origin, done) => done(null, !origin || isAllowedOrigin(origin)), credentials: true },
  });
  const status = () => ({ connectedUsers: io.of("/").sockets.size, processes: pipeline.processes() });

  io.use((_socket, next) => next(control.refuseSockets ? new Error("Server is not accepting connections") : undefined));
  io.on("connection", (socket) => {
    socket.emit("server_status", status());
    socket.broadcast.emit("user_connected");
    socket.on("get_server_status", () => socket.emit("server_status", status()));
    socket.on("disconnect", () => socket.broadcast.emit("user_disconnected"));
  });
  pipeline.emit = (event, payload) => io.emit(event, payload);
  return io;
}

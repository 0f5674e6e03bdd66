import { Route, Routes } from "react-router";
import { Login } from "../session/Login";

/** The signed-out route table: the sign-in screen at "/", nothing elsewhere. */
export function RouterNoUath() {
  return (
    <Routes>
      <Route path="/" element={<Login />} />
      <Route path="*" element={null} />
    </Routes>
  );
}

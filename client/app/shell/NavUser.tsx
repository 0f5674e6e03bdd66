import { Settings } from "lucide-react";
import { Link } from "react-router";

export function NavUser() {
  return (
    <Link to="/userpage" className="flex items-center gap-2 rounded-md p-2 text-sm hover:bg-gray-100">
      <Settings className="size-4" />
      <span>Impostazioni</span>
    </Link>
  );
}

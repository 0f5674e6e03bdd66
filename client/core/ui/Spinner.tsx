import { LoaderCircle } from "lucide-react";

export function Spinner({ className = "size-5 text-gray-400" }: { className?: string }) {
  return <LoaderCircle role="status" aria-label="Caricamento" className={`animate-spin ${className}`} />;
}

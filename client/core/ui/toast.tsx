// Toasts appear at the top centre: success for 2 s, errors and plain ones for 4 s, loading ones
// until dismissed.
import { toast as sonner, Toaster as SonnerToaster } from "sonner";
import type { ReactNode } from "react";

type Message = ReactNode;

export const toast = {
  message: (message: Message, options?: { icon?: ReactNode; duration?: number }) => sonner(message, { duration: 4000, ...options }),
  success: (message: Message) => sonner.success(message, { duration: 2000 }),
  error: (message: Message) => sonner.error(message, { duration: 4000 }),
  loading: (message: Message) => sonner.loading(message, { duration: Infinity }),
  dismiss: (id?: string | number) => sonner.dismiss(id),
};

export type TitledToast = {
  title: string;
  description?: ReactNode;
  action?: { label: string; onClick: () => void };
  variant?: "default" | "destructive";
};

/** A toast with a title, a description and an optional action; "destructive" shows it as an error. */
export function showToast({ title, description, action, variant = "default" }: TitledToast) {
  const show = variant === "destructive" ? sonner.error : sonner;
  return show(title, { description, action, duration: 4000 });
}

export function Toaster() {
  return <SonnerToaster position="top-center" richColors closeButton />;
}

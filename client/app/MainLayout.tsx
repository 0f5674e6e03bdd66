import { lazy, Suspense } from "react";
import { Logo } from "../core/ui/Logo";
import { Spinner } from "../core/ui/Spinner";
import { useContextSession } from "../core/session/useContextSession";
import { RouterNoUath } from "./routing/signedOutRoutes";
import { UpdateNotification } from "./routing/screens";

// The shell and its libraries stay out of the first load: signed-out start-up never needs them.
const SignedInShell = lazy(async () => ({ default: (await import("./SignedInShell")).SignedInShell }));
// The toast library arrives after the first screen, as do the areas that raise toasts.
const Toaster = lazy(async () => ({ default: (await import("../core/ui/toast")).Toaster }));

function LoadingScreen() {
  return (
    <div className="flex h-screen flex-col items-center justify-center gap-3">
      <Logo />
      <Spinner className="size-5 text-gray-400" />
    </div>
  );
}

/** Loading screen, signed-out routes, or the signed-in shell with the route table. */
export function SessionSwitch() {
  const { status, session } = useContextSession();
  switch (status) {
    case "loading":
      return <LoadingScreen />;
    case "unauthenticated":
      return <RouterNoUath />;
    case "authenticated":
      return session ? (
        <Suspense fallback={<LoadingScreen />}>
          <SignedInShell />
        </Suspense>
      ) : (
        <SessionMissing />
      );
  }
}

/** Signed in, yet the account service gave no session record. */
function SessionMissing() {
  return (
    <div role="alert" className="flex h-screen items-center justify-center text-sm text-gray-500">
      error
    </div>
  );
}

export function MainLayout() {
  return (
    <>
      <SessionSwitch />
      <Suspense fallback={null}>
        <Toaster />
        <UpdateNotification />
      </Suspense>
    </>
  );
}

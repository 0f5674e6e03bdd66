import { lazy, Suspense } from "react";
import { Logo } from "../ui/Logo";
import { Spinner } from "../ui/Spinner";
import { Toaster } from "../ui/toast";
import { useContextSession } from "../session/SessionProvider";
import { RouterNoUath } from "../routing/routes";

// The shell and its libraries stay out of the first load: signed-out start-up never needs them.
const SignedInShell = lazy(async () => ({ default: (await import("./SignedInShell")).SignedInShell }));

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
        <>error</>
      );
    default:
      return <>error</>;
  }
}

export function MainLayout() {
  return (
    <>
      <SessionSwitch />
      <Toaster />
    </>
  );
}

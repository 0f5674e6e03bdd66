import { Logo } from "../ui/Logo";
import { Spinner } from "../ui/Spinner";
import { Toaster } from "../ui/toast";
import { useContextSession } from "../session/SessionProvider";
import { Router, RouterNoUath } from "../routing/routes";
import { Page } from "./Page";
import { UpdateNotification } from "../../settings/update/UpdateNotification";

/** Loading screen, signed-out routes, or the signed-in shell with the route table. */
export function SessionSwitch() {
  const { status, session } = useContextSession();
  switch (status) {
    case "loading":
      return (
        <div className="flex h-screen flex-col items-center justify-center gap-3">
          <Logo />
          <Spinner className="size-5 text-gray-400" />
        </div>
      );
    case "unauthenticated":
      return <RouterNoUath />;
    case "authenticated":
      return session ? (
        <Page>
          <Router />
        </Page>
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
      <UpdateNotification />
    </>
  );
}

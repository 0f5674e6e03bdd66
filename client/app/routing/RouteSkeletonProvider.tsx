import { Suspense, type ReactNode } from "react";
import { useLocation } from "react-router";
import { chooseSkeleton } from "./chooseSkeleton";
import { skeletons } from "../../core/routing/skeletons";

/** The placeholder for the current path. */
export function RouteSkeleton() {
  const { pathname } = useLocation();
  const name = chooseSkeleton(pathname);
  const Skeleton = skeletons[name];
  return (
    <div data-skeleton={name} className="contents">
      <Skeleton />
    </div>
  );
}

/** Shows the path's placeholder while a screen's code is loading. */
export function RouteSkeletonProvider({ children }: { children: ReactNode }) {
  return <Suspense fallback={<RouteSkeleton />}>{children}</Suspense>;
}

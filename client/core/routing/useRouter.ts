import { useMemo } from "react";
import { useLocation, useNavigate, useParams, useSearchParams } from "react-router";

export type Router = {
  push: (path: string) => void;
  replace: (path: string) => void;
  back: () => void;
  forward: () => void;
  pathname: string;
  query: Record<string, string>;
  asPath: string;
  params: Readonly<Record<string, string | undefined>>;
  reload: () => void;
};

export function useRouter(): Router {
  const navigate = useNavigate();
  const location = useLocation();
  const params = useParams();
  const [searchParams] = useSearchParams();
  return useMemo(
    () => ({
      push: (path) => void navigate(path),
      replace: (path) => void navigate(path, { replace: true }),
      back: () => void navigate(-1),
      forward: () => void navigate(1),
      pathname: location.pathname,
      query: Object.fromEntries(searchParams),
      asPath: location.pathname + location.search,
      params,
      reload: () => window.location.reload(),
    }),
    [navigate, location.pathname, location.search, params, searchParams],
  );
}

import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// Lazy screens load their chunk on first render; on a loaded machine that
// takes longer than the one-second default.
configure({ asyncUtilTimeout: 15_000 });

afterEach(cleanup);

import { Suspense } from "react";
import { Navigate, Route, Routes } from "react-router";
import { RouteSkeleton, RouteSkeletonProvider } from "./RouteSkeletonProvider";
import {
  ChatSettingWrapper,
  ChatWrapper,
  CreateEditor,
  CreateInvocation,
  DcIndex,
  EditorSetting,
  EditorView,
  Inter,
  PageDocTemplate,
  PageDocTemplateCreate,
  PageDocTemplateSettings,
  PagePlugIn,
  PageVector,
  PageVectorSettings,
  UserSettings,
} from "./screens";

/** Paths inside an area that match none of its rows show nothing. */
const nothing = <Route path="*" element={null} />;

export function DcRoutes() {
  return (
    <Suspense fallback={<RouteSkeleton />}>
      <Routes>
        <Route index element={<DcIndex />} />
        <Route path="documentemplate/:docTemplateId">
          <Route index element={<PageDocTemplate />} />
          <Route path="settings" element={<PageDocTemplateSettings />} />
          <Route path="create" element={<CreateInvocation />} />
          <Route path="create/:generationId" element={<PageDocTemplateCreate />} />
        </Route>
        <Route path="plugins" element={<PagePlugIn />} />
        <Route path="plugin/:plugInId" element={<PagePlugIn />} />
        <Route path="vector/:vectorId">
          <Route index element={<PageVector />} />
          <Route path="settings" element={<PageVectorSettings />} />
        </Route>
        {nothing}
      </Routes>
    </Suspense>
  );
}

export function InterRoutes() {
  return (
    <Suspense fallback={<RouteSkeleton />}>
      <Routes>
        <Route index element={<Inter />} />
        <Route path="chat/:chatId">
          <Route index element={<ChatWrapper />} />
          <Route path="settings" element={<ChatSettingWrapper />} />
        </Route>
        <Route path="editor" element={<CreateEditor />} />
        <Route path="editor/:editorId">
          <Route index element={<EditorView />} />
          <Route path="settings" element={<EditorSetting />} />
        </Route>
        {nothing}
      </Routes>
    </Suspense>
  );
}

/** The signed-in route table; unknown top-level paths are replaced by "/". */
export function Router() {
  return (
    <RouteSkeletonProvider>
      <Routes>
        <Route path="/" element={<ChatWrapper />} />
        <Route path="/userpage" element={<UserSettings />} />
        <Route path="/dc/*" element={<DcRoutes />} />
        <Route path="/inter/*" element={<InterRoutes />} />
        <Route path="*" element={<Navigate to="/" replace />} />
      </Routes>
    </RouteSkeletonProvider>
  );
}

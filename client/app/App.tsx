import { BrowserRouter } from "react-router";
import { BoxAddressProvider } from "./boxAddress/BoxAddressProvider";
import { ActiveGenerationProvider } from "./ActiveGenerationProvider";
import { HealthCheckGate } from "./health/HealthCheckGate";
import { HealthCheckProvider } from "./health/HealthCheckProvider";
import { DeepLinkProvider } from "./session/DeepLinkProvider";
import { SessionProvider } from "./session/SessionProvider";
import { TrpcProvider } from "./TrpcProvider";
import { MainLayout } from "./MainLayout";
import { RootProvider } from "./RootProvider";

/** The provider stack, outermost first; `ErrorBoundary` wraps it in the entry program. */
export function App() {
  return (
    <RootProvider>
      <BrowserRouter>
        <DeepLinkProvider>
          <TrpcProvider>
            <SessionProvider>
              <ActiveGenerationProvider>
                <BoxAddressProvider>
                  <HealthCheckProvider>
                    <HealthCheckGate>
                      <MainLayout />
                    </HealthCheckGate>
                  </HealthCheckProvider>
                </BoxAddressProvider>
              </ActiveGenerationProvider>
            </SessionProvider>
          </TrpcProvider>
        </DeepLinkProvider>
      </BrowserRouter>
    </RootProvider>
  );
}

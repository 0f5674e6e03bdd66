import { useParams } from "react-router";
import { ScreenFrame } from "./ScreenFrame";

/** A screen whose content is not built yet: its frame, its title and the route's parameters. */
export function PlaceholderScreen({ title }: { title: string }) {
  const params = Object.entries(useParams()).filter(([name]) => name !== "*");
  return (
    <ScreenFrame title={title}>
      <section className="p-6 text-gray-500" data-screen={title}>
        <h1 className="text-lg font-medium text-gray-800">{title}</h1>
        {params.map(([name, value]) => (
          <p key={name}>
            {name}: <code>{value}</code>
          </p>
        ))}
      </section>
    </ScreenFrame>
  );
}

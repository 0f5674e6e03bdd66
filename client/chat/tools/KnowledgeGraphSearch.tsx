import { Building2, Calendar, FileText, Hash, Lightbulb, MapPin, User, type LucideIcon } from "lucide-react";
import { cut, entityKindOf, entityLine, graphHeading, isEmptyGraph, parseGraphResult, scoreText, type EntityKind } from "./knowledgeGraph";
import { collectionIdOf, KNOWLEDGE_GRAPH_PREFIX } from "./toolKind";
import { ToolSection } from "./ToolSection";
import { useCollectionName } from "./useCollectionName";

const ENTITY_ICONS: Record<EntityKind, LucideIcon> = {
  person: User,
  organization: Building2,
  location: MapPin,
  event: Calendar,
  concept: Lightbulb,
  document: FileText,
  other: Hash,
};

const SHOWN_ENTITIES = 10;
const SHOWN_RELATIONSHIPS = 10;
const SHOWN_PASSAGES = 5;

function ListTitle({ children }: { children: string }) {
  return <div className="mb-1 text-xs font-semibold uppercase text-gray-500">{children}</div>;
}

/** Entities, relationships and passages a graph search found in one collection. */
export function KnowledgeGraphSearch({ toolName, result }: { toolName: string; result: unknown }) {
  const name = useCollectionName(collectionIdOf(toolName, KNOWLEDGE_GRAPH_PREFIX));
  const graph = parseGraphResult(result);
  const header = <div className="text-sm text-gray-500">{`Knowledge Graph Search - ${name ?? "Collection"}`}</div>;
  if (!graph) return header;
  if (isEmptyGraph(graph)) {
    return (
      <div>
        {header}
        <div className="text-sm text-yellow-600">Nessun risultato trovato</div>
      </div>
    );
  }
  const { entities, relationships, textChunks } = graph;
  return (
    <div>
      {header}
      <ToolSection title={graphHeading(graph)}>
        <div className="flex w-full flex-col gap-3 text-sm">
          {entities.length > 0 && (
            <section>
              <ListTitle>{`Entità (${entities.length})`}</ListTitle>
              <ul className="flex flex-col gap-1">
                {entities.slice(0, SHOWN_ENTITIES).map((entity, i) => {
                  const Icon = ENTITY_ICONS[entityKindOf(entity.type)];
                  const score = scoreText(entity.score);
                  return (
                    <li key={i} className="flex items-start gap-2">
                      <Icon aria-hidden className="mt-0.5 size-4 shrink-0 text-gray-500" />
                      <div className="min-w-0 flex-1">
                        <div className="font-medium">{entity.name}</div>
                        <div className="text-xs text-gray-500">{entityLine(entity)}</div>
                      </div>
                      {score && <span className="text-xs text-gray-500">{score}</span>}
                    </li>
                  );
                })}
              </ul>
            </section>
          )}
          {relationships.length > 0 && (
            <section>
              <ListTitle>{`Relazioni (${relationships.length})`}</ListTitle>
              <ul className="flex flex-col gap-1">
                {relationships.slice(0, SHOWN_RELATIONSHIPS).map((relation, i) => (
                  <li key={i} className="flex flex-wrap items-center gap-1">
                    <span>{relation.source}</span>
                    <span aria-hidden>→</span>
                    <span className="rounded bg-gray-100 px-1.5 text-xs">{relation.type}</span>
                    <span aria-hidden>→</span>
                    <span>{relation.target}</span>
                  </li>
                ))}
              </ul>
            </section>
          )}
          {textChunks.length > 0 && (
            <section>
              <ListTitle>{`Passaggi rilevanti (${textChunks.length})`}</ListTitle>
              <ul className="flex flex-col gap-1">
                {textChunks.slice(0, SHOWN_PASSAGES).map((chunk, i) => (
                  <li key={i} className="italic text-gray-700">{`"${cut(chunk, 150)}"`}</li>
                ))}
              </ul>
            </section>
          )}
        </div>
      </ToolSection>
    </div>
  );
}

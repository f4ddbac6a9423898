#pragma once
// What play scripts read of the story: a trigger's fire count ("triggerNum", with the
// trigger id), the queue ("eventQueue": waiting events, "+running" while one runs) and the
// dumper "story" (queue, plots, spent triggers and fire counts, fellows).
void RegisterStoryProbes();

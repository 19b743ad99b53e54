import { engines } from './test/engines.mjs';
import { serve } from './serve.mjs';
const server = await serve('/work/main/build/browser/page', 0);
const b = await engines[Number(process.argv[2] ?? 0)].launch();
for (let i = 0; i < 3; i++) {
  const tab = await b.open(`http://127.0.0.1:${server.address().port}/?program=birthyear&x=${i}`);
  await tab.waitFor(() => document.body.dataset.state === 'reading');
  console.log(
    JSON.stringify(
      await tab.evaluate(() => {
        const n = performance.getEntriesByType('navigation')[0];
        const r = performance
          .getEntriesByType('resource')
          .map((e) => [
            e.name.split('/').pop(),
            Math.round(e.startTime),
            Math.round(e.responseEnd),
          ]);
        return {
          nav: [
            Math.round(n.responseEnd),
            Math.round(n.domInteractive),
            Math.round(n.domContentLoadedEventEnd),
          ],
          r,
          mark: Math.round(performance.getEntriesByName('first read')[0].startTime),
          fcp: performance.getEntriesByType('paint').map((p) => [p.name, Math.round(p.startTime)]),
        };
      }),
    ),
  );
  await tab.close();
}
await b.close();
server.close();

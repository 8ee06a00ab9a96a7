-- A file made before the totals starts without them: an item's totals are made by its next line written
-- (a cancel's reversal among them), and until then its lines are summed, as they always were. Summing
-- every item of a large hospital here would keep every workstation waiting at its sign-in for totals that
-- only a cancel on an old slip reads.
DELETE FROM Clinical_Area..tbGenericSlipItemTotal;
